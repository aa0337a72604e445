// The trigger text of w3text (doc/triggers.md) back into war3map.wtg and
// war3map.wct, of the version the text names: the other direction of
// editor_triggers_to_text.h. The classic txt2triggers (text_to_triggers.h)
// stays as it is.
//
// The text never gives a function's parameter count: it comes from the
// text's own ".function" lines, else from the TriggerData, by the kind of
// the ECA or call. A function that neither knows is refused; the lines of a
// use must then be as many as the count says, or the message names the
// function and the count.
//
// Both files are written as the lines are read; every count of a list is
// written as a placeholder and filled in at the list's end, so the outputs
// must be seekable. The recursion follows the nesting of the text, bounded
// by kMaxNesting (trigger_nesting.h).
#ifndef FORMATS_TRIGGERS_TEXT_TO_EDITOR_TRIGGERS_H_
#define FORMATS_TRIGGERS_TEXT_TO_EDITOR_TRIGGERS_H_

#include <cstdio>

#include "formats/triggers/trigger_data.h"

// text opened "r" at its start; wtg and wct opened "wb+" (wct may be
// nullptr when the text says it has no custom text file). Returns true when
// it wrote the custom text file, false when the text says there is none
// (wct is then left empty). Throws ConversionFailure:
// "line N: <record>: <problem>" and the line.
bool textToEditorTriggers(FILE* text, FILE* wtg, FILE* wct, const TriggerData& data);

#endif  // FORMATS_TRIGGERS_TEXT_TO_EDITOR_TRIGGERS_H_
