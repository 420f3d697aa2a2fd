/*
 * Gathers the entity items of one batch of pieces and closes each line with them. LineEnd closes a
 * line that began in the batch at once. The first line of a batch that starts mid-line is only
 * marked, with its output position and items, until Emit runs. Emit is called on the batches in
 * order with one shared carry; it joins the earlier items in and writes the closing at the marked
 * place.
 */
#include "programs/kavel_segment/entity_lines.h"

void BatchEntities::PieceStart(bool bFirstOfLine) {
  // Only the batch's first piece decides whether the batch starts mid-line.
  if (!m_bStarted) m_bStartsMidLine = !bFirstOfLine;
  m_bStarted = true;
}

void BatchEntities::AddItem(const std::string& sItem) { Join(m_sItems, sItem); }

void BatchEntities::Join(std::string& sItems, const std::string& sMore) const {
  if (sMore.empty()) return;
  if (!sItems.empty()) sItems += m_bJson ? "," : "  ";
  sItems += sMore;
}

void BatchEntities::Close(const std::string& sItems, const char* sLineEnd,
                          std::string& sOut) const {
  if (m_bJson) sOut += ",\"entities\":[";
  sOut += sItems;
  if (m_bJson) sOut += "]}";
  sOut += sLineEnd;
}

void BatchEntities::LineEnd(const char* sLineEnd, std::string& sOut) {
  if (m_bStartsMidLine && !m_bDeferred) {
    m_bDeferred = true;
    m_nDeferredAt = sOut.size();
    m_sDeferredEnd = sLineEnd;
    m_sDeferredItems.swap(m_sItems);
  } else {
    Close(m_sItems, sLineEnd, sOut);
  }
  m_sItems.clear();
}

void BatchEntities::Emit(std::string& sCarry, const std::string& sOutput, std::string& sOut) const {
  if (!m_bStarted) {
    sOut += sOutput;
    return;
  }
  if (!m_bStartsMidLine) sCarry.clear();
  if (m_bDeferred) {
    Join(sCarry, m_sDeferredItems);
    sOut.append(sOutput, 0, m_nDeferredAt);
    Close(sCarry, m_sDeferredEnd, sOut);
    sOut.append(sOutput, m_nDeferredAt, std::string::npos);
    sCarry = m_sItems;
    return;
  }
  sOut += sOutput;
  Join(sCarry, m_sItems);
}
