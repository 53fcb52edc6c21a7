// A key of the user's that the editor is applying to the text. Its effect
// can wait for the script lock (an event it raises), and the UI thread then
// serves other threads' requests: those that would change the text wait
// until the key is applied whole.
#pragma once

class KeyInProgress {
 public:
  KeyInProgress();
  ~KeyInProgress();
  KeyInProgress(const KeyInProgress&) = delete;
  KeyInProgress& operator=(const KeyInProgress&) = delete;
};

// UI thread only.
bool keyInProgress();
