// A chart line's description checked as the library will read it, before it
// does: the library's parser takes any text and reads what it can (a missing
// or malformed number becomes a default or a prefix, a negative distance
// stays negative, a number too many is left as text), so a slip in a
// description would trade silently otherwise. What the parser would read
// otherwise than written is refused; what it reads as written but what
// the trader then does not use, or uses otherwise than it looks, is a
// warning.
#ifndef TRADELIB_REPLAY_INPUTS_DESCRIPTION_CHECK_H
#define TRADELIB_REPLAY_INPUTS_DESCRIPTION_CHECK_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "replay/base/input_error.h"

namespace replay {

// Where a description lies, for messages: its file and line, and the offset
// of its first character in the row.
struct DescriptionPlace {
    const std::string& file;
    int line;
    std::size_t offset;
};

// Checks a description against the library's command words (by kind, as
// the library names them). Refuses (InputError, field "description") a
// description without a command word, a word that begins like one
// ("buy...", "sell...") but is none, and, after the first occurrence of a
// command word, where the library reads its numbers:
//   - a distance that is negative, not a number ("ten", "1.2.3", "-"), or
//     9999999 (which the library takes for a number not given);
//   - a number the command does not take: a second one after a stop loss,
//     whose second value the library drops, and a third one after any;
//   - a number the library would read as another ("buySL , 20" gives the
//     second value 20; "buyTP 10% 50" leaves 50 unread);
//   - a take profit's percent outside 0 to 100, and any other negative
//     second number.
// Warns (the returned texts) about a word where a distance would be, which
// leaves the command its default distance; a second number that the trader
// does not use (an add's, a close-stop-loss's); a limit within its
// distance, which the library drops; a '%' after a take profit's only
// number, which makes it the distance; and a command word given again on
// the line, which the library does not read.
Warnings checkDescription(std::string_view description, const DescriptionPlace& place,
                          const std::vector<std::string>& commandNames);

}  // namespace replay

#endif
