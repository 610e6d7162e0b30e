/*
 * One queue, shared by the whole program, is filled by Post and drained from the front by ShowNext
 * until the presenter declines.
 */
#include "profile/PlayerNotices.h"

#include <algorithm>

void PlayerNotices::Post(std::string key, std::string englishText) {
    const bool waiting =
        std::any_of(waiting_.begin(), waiting_.end(), [&](const Notice& n) { return n.key == key; });
    // Only waiting keys are compared, so one already shown can queue again.
    if (!waiting) waiting_.push_back({std::move(key), std::move(englishText)});
    ShowNext();
}

void PlayerNotices::SetPresenter(Presenter presenter) {
    presenter_ = std::move(presenter);
    ShowNext();
}

void PlayerNotices::ShowNext() {
    while (presenter_ && !waiting_.empty() && presenter_(waiting_.front())) waiting_.pop_front();
}

void PlayerNotices::Clear() {
    waiting_.clear();
    presenter_ = nullptr;
}
