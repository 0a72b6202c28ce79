#pragma once
// The feedback page's address: a setting, checked before it goes anywhere
// near the desktop's browser.

#include <string>

namespace quillo {

// Where the feedback region of the main menu leads unless the player set
// another address (--feedback-url, or QUILLO_FEEDBACK_URL): the build setting
// QUILLO_FEEDBACK_URL, empty when the build named none.
const char* DefaultFeedbackUrl();

// True for a plain http or https address: a scheme, a host, and no spaces,
// quotes, control characters or other bytes a browser or a launcher could
// take for something else. Anything else is never handed on.
bool IsWebAddress(const std::string& url);

}  // namespace quillo
