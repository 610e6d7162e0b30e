#pragma once
#include <string>

#include "board/PathMap.h"
#include "platform/render/Canvas.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Controls.h"

// The pack card of the unlock notice: the new pack's picture, name and level range.
class PackUnlock : public eng::Behaviour {
public:
    eng::NodeRef imgIconBackground, txtName, txtLevel;

    void InitItem(const PathInfor& pack);

    static PackUnlock* build(eng::Node& parent, std::string name, const eng::Layout& layout);
};
