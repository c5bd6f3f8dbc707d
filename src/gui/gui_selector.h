// Base of the widgets that report a command id in place of their own id
// (menu bar, text list): the layout copies `_clickedOp` / `_overOp` into its
// clicked and hovered ids and calls `_clean` once a click is recorded.
#pragma once

#include "gui/gui_object.h"

class TGuiSelector : public TGuiObject {
public:
    String _clickedOp;
    String _overOp;

    virtual void _clean() {}
};
