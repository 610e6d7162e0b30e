#pragma once
#include <deque>
#include <functional>
#include <string>

// Notices for the player (a save that failed, a store set aside), posted from anywhere and shown one after
// another by whoever presents them: the main canvas, in a message box, with the text of `key` in the
// current language. Notices posted before it is up wait for it; a notice posted again before it is shown
// is shown once.
class PlayerNotices {
public:
    struct Notice {
        std::string key;          // the language key ("G_SaveFailed")
        std::string englishText;  // its text when the language file has none
    };
    // Shows a notice, or answers false when it cannot now (another message is open): the notice waits.
    using Presenter = std::function<bool(const Notice&)>;

    static void Post(std::string key, std::string englishText);
    // Waiting notices go to the presenter, in the order posted, while it takes them: when it is set, when a
    // notice is posted, and at each ShowNext (a message closed). Without one, notices wait.
    static void SetPresenter(Presenter presenter);
    static void ShowNext();
    // A new run starts with nothing waiting and no presenter.
    static void Clear();

private:
    inline static std::deque<Notice> waiting_;
    inline static Presenter presenter_;
};
