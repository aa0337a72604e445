// The classic trigger converters as the harnesses run them: the extra
// functions files looked for in an empty folder, and the failures that end
// the process in the programs thrown instead, so a hostile custom text file
// ends the run of one input and not the fuzzer.
#ifndef FUZZ_TRIGGERS_HARNESS_H_
#define FUZZ_TRIGGERS_HARNESS_H_

#include <cstdio>
#include <utility>

#include "formats/triggers/text_to_triggers.h"
#include "formats/triggers/triggers_to_text.h"
#include "fuzz/fuzz_input.h"
#include "framework/varnel_exception.h"

class FuzzTriggersToText : public TriggersToTextConverter {
 public:
  FuzzTriggersToText(FILE* triggers, FILE* custom, FILE* text)
      : TriggersToTextConverter(triggers, custom, text, emptyFolder()) {}
  // triggers2txt prints the message and exits.
  [[noreturn]] void failCustom() override { throw VarnelException(std::move(message)); }
};

class FuzzTextToTriggers : public TextToTriggersConverter {
 public:
  FuzzTextToTriggers(FILE* text, FILE* triggers, FILE* custom)
      : TextToTriggersConverter(text, triggers, custom, emptyFolder()) {}
};

#endif  // FUZZ_TRIGGERS_HARNESS_H_
