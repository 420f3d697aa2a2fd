// The entities of the lines of kavel-segment's output.
//
// A line may be read in several pieces, and with several threads the pieces
// of one line may fall into different batches formatted side by side. Each
// batch therefore collects the entity items of its pieces line by line: the
// entities of a line that ends in the batch and began there are written at
// its end right away; those of a line that began in an earlier batch are
// written when the batches go out in order (EntityCarry), together with the
// items the earlier batches carried.
//
// The entities of a line close it: in JSON ',"entities":[ITEMS]}' after the
// words, ITEMS the objects {"text","type","start","length"} joined by ","; in
// plain entity output the items "text/TYPE" joined by two blanks. Either way
// the line's own end follows ("\n", or "\r\n" when the input line had it).
#ifndef KAVEL_PROGRAMS_KAVEL_SEGMENT_ENTITY_LINES_H_
#define KAVEL_PROGRAMS_KAVEL_SEGMENT_ENTITY_LINES_H_

#include <string>

class BatchEntities {
 public:
  explicit BatchEntities(bool bJson = false) : m_bJson(bJson) {}

  // Called for each piece in order, before its items.
  void PieceStart(bool bFirstOfLine);
  void AddItem(const std::string& sItem);
  // Ends the current line at the end of sOut with sLineEnd.
  void LineEnd(const char* sLineEnd, std::string& sOut);

  // Writes sOutput, the batch's text, with the deferred line end filled in;
  // sCarry holds the items of a line left open by the batches before and
  // receives those this batch leaves open.
  void Emit(std::string& sCarry, const std::string& sOutput, std::string& sOut) const;

  void Clear() { *this = BatchEntities(m_bJson); }

 private:
  void Join(std::string& sItems, const std::string& sMore) const;
  void Close(const std::string& sItems, const char* sLineEnd, std::string& sOut) const;

  bool m_bJson;
  bool m_bStarted = false;
  bool m_bStartsMidLine = false;  // the first piece continues a line
  bool m_bDeferred = false;       // the first line end waits for the carry
  size_t m_nDeferredAt = 0;       // where in the batch's text
  const char* m_sDeferredEnd = "";  // and that line's end
  std::string m_sDeferredItems;   // this batch's items of that line
  std::string m_sItems;           // items of the current line
};

#endif  // KAVEL_PROGRAMS_KAVEL_SEGMENT_ENTITY_LINES_H_
