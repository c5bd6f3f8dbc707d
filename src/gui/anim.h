// The ANIM layout widget: an image strip cut into equal frames and named
// animations over them, written as a schema such as "[NORMAL LOOP 100] 0 1 2 3".
// It plays NORMAL from creation; each step waits the animation's interval on
// the millisecond clock. The strip has as many frames as the schema writes
// distinct frame numbers.
#pragma once

#include "gui/button.h"
#include "gui/gui.h"
#include "gui/gui_object.h"
#include "platform/platform.h"

#include <list>
#include <memory>
#include <vector>

class TVEXAnimation : public TGuiObject {
public:
    plat::Image gfx;
    int allFrames = 0;
    std::list<std::shared_ptr<TVEXAnim>> animsList;
    std::shared_ptr<TVEXAnim> aktAnim;
    int _frame = 0; // position in the playing animation's frame list, from 0
    int _maxFrames = 0;
    int _animTime = 0;
    int _wykonano = 0; // 1 in the steps that ran past the end

    void draw(float dx, float dy) override;
    void updateMe(float dx, float dy) override;

    // The trimmed schema cut into pieces, each starting at "[".
    std::vector<String> _pobierzDeklaracje(const String& schema);
    // Without distinct frame numbers no strip is loaded.
    void loadGFX(const String& path);
    void interpretujSchemat(const String& schema);
    int _czyZawiera(const String& text, const std::vector<String>& list) const;
    // An empty name does nothing; an unknown one gives a notice and changes nothing.
    void playAnim(const String& name);
    void playAnim(const std::shared_ptr<TVEXAnim>& anim);

    static std::shared_ptr<TVEXAnimation> createFromList(const String& id, const LayoutEntries& entries);
};

using AnimationPtr = std::shared_ptr<TVEXAnimation>;

std::shared_ptr<TVEXAnimation> createAnimation(const String& id, const String& gfxPath, float x, float y,
                                               const String& schema, int visible = 1, int active = 1);
