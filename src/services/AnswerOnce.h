#pragma once
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Engine.h"

// The handler of one call to an outside service, heard once: a service that tells the same answer again
// (a faulty SDK, a retried delivery) is heard the first time, and the repeat is logged as "<what> answered
// again; the repeat is ignored". Copies of the handler share the flag, so a service that keeps copies of it
// cannot get around it.
template <class Handler>
auto AnswerOnce(std::string what, Handler handler) {
    return [what = std::move(what), handler = std::move(handler),
            told = std::make_shared<bool>(false)](const auto&... answer) {
        if (*told) {
            eng::log().info(what + " answered again; the repeat is ignored");
            return;
        }
        *told = true;
        handler(answer...);
    };
}
