// Where a long output goes as it is composed: the text so far is handed to
// a sink a megabyte or so at a time, so that no output is held whole.
#ifndef TRADELIB_REPLAY_BASE_TEXT_SINK_H
#define TRADELIB_REPLAY_BASE_TEXT_SINK_H

#include <functional>
#include <string>

namespace replay {

// Takes the text of a long output as it grows, and empties it; the output's
// function then returns the rest. Without a sink the whole text is returned.
using TextSink = std::function<void(std::string& text)>;

// Hands `text` to `sink` once it holds a megabyte or more; call it where
// the output may be cut.
void passOn(std::string& text, const TextSink& sink);

}  // namespace replay

#endif
