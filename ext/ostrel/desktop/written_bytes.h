#pragma once

// The bytes of an edited document: what a file must hold to read back as
// exactly the lines the editor shows, keeping every byte nobody changed.
//
// - Read characters keep their bytes, and a read line end its own bytes
//   (a lone "\r" stays a lone "\r"); leading byte order marks stay.
// - A line holding bytes that are not UTF-8 keeps them while its text is
//   whole; once typed in, it is written as shown (U+FFFD).
// - A typed break, Enter, Shift+Enter (U+2028) or a pasted one, is the
//   end the file uses most. Where an end that starts with "\n" would follow
//   a lone "\r" directly, the two would read back as one "\r\n", so it is
//   written as "\r\n".
// - A document typed back to the read text gives the read bytes.

#include <QStringView>
#include <string>

#include "ext/ostrel/desktop/read_text.h"
#include "ext/ostrel/desktop/text_pieces.h"

namespace Ostrel {

// `document` is the document's text (paragraph breaks as U+2029), which
// `pieces` describe.
std::string written_bytes(const ReadText& read, const TextPieces& pieces, QStringView document);

}  // namespace Ostrel
