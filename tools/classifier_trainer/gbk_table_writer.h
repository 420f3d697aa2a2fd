// The GBK table of the classification library (format in
// classifier/text_decoder.h), computed from the C library's conversion.
#ifndef KAVEL_TOOLS_CLASSIFIER_TRAINER_GBK_TABLE_WRITER_H_
#define KAVEL_TOOLS_CLASSIFIER_TRAINER_GBK_TABLE_WRITER_H_

#include <string>

namespace kaveltc {

std::string GbkTableText();

}  // namespace kaveltc

#endif  // KAVEL_TOOLS_CLASSIFIER_TRAINER_GBK_TABLE_WRITER_H_
