// Runs the pieces of an input through one or more processors and hands the
// outputs to a writer in input order.
//
// With more than one processor, each runs on a thread of its own over the
// next piece not yet taken; at most kWindowPerThread pieces per thread are
// read ahead or held back for ordering, so memory stays bounded however long
// the input.
#ifndef KAVEL_PROGRAMS_KAVEL_SEGMENT_PIECE_RUNNER_H_
#define KAVEL_PROGRAMS_KAVEL_SEGMENT_PIECE_RUNNER_H_

#include <functional>
#include <string>
#include <vector>

#include "programs/kavel_segment/line_reader.h"
#include "programs/kavel_segment/piece_output.h"

constexpr size_t kWindowPerThread = 4;

// Receives the output of each piece in order; false stops the run.
using PieceWriter = std::function<bool(const InputPiece& piece, const std::string& sOutput)>;

// Reads every piece of reader and writes its output. False when the writer
// refused an output (the run stops there).
bool RunPieces(LineReader& reader, const OutputOptions& options,
               const std::vector<CMainSystem*>& vecSystems, const PieceWriter& write);

#endif  // KAVEL_PROGRAMS_KAVEL_SEGMENT_PIECE_RUNNER_H_
