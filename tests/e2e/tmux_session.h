// A tmux server of a test's own (its own socket, no user configuration)
// with one session of 100 x 40 running a command: keys are sent by tmux's
// key names, the screen is read back as text.
#ifndef TEXTWIN_TESTS_E2E_TMUX_SESSION_H
#define TEXTWIN_TESTS_E2E_TMUX_SESSION_H

#include <functional>
#include <string>

class TmuxSession {
  public:
    explicit TmuxSession(const std::string &command);
    ~TmuxSession();
    TmuxSession(const TmuxSession &) = delete;
    TmuxSession &operator=(const TmuxSession &) = delete;

    // A key by its tmux name ("Home", "C-z", "Escape"), or literal text.
    void send_key(const std::string &name);
    void send_text(const std::string &text);
    // The visible screen, one line per row.
    std::string screen();
    // tmux's format variable of the pane, e.g. "alternate_on", "cursor_flag".
    std::string pane(const std::string &variable);

    // Polls until condition holds or ten seconds pass.
    static bool wait_for(const std::function<bool()> &condition);

  private:
    std::string run(const std::string &arguments);

    std::string socket_;
};

#endif
