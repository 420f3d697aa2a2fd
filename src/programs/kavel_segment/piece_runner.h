// Runs the pieces of an input through one or more processors and hands the
// outputs to a writer in input order.
//
// With more than one processor, each runs on a thread of its own over the
// next batch of pieces not yet taken (pieces up to kBatchBytes of input); at
// most kWindowPerThread batches per thread are read ahead or held back for
// ordering, so memory stays bounded however long the input.
#ifndef KAVEL_PROGRAMS_KAVEL_SEGMENT_PIECE_RUNNER_H_
#define KAVEL_PROGRAMS_KAVEL_SEGMENT_PIECE_RUNNER_H_

#include <functional>
#include <string>
#include <vector>

#include "programs/kavel_segment/line_reader.h"
#include "programs/kavel_segment/piece_output.h"

constexpr size_t kWindowPerThread = 4;
constexpr size_t kBatchBytes = 64 * 1024;

// Receives the output of consecutive pieces in order, with the number of
// lines they ended; false stops the run.
using PieceWriter = std::function<bool(long nLinesEnded, const std::string& sOutput)>;

// Reads every piece of reader and writes its output. False when the writer
// refused an output (the run stops there).
bool RunPieces(LineReader& reader, const OutputOptions& options,
               const std::vector<CMainSystem*>& vecSystems, const PieceWriter& write);

#endif  // KAVEL_PROGRAMS_KAVEL_SEGMENT_PIECE_RUNNER_H_
