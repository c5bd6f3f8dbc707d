// The menu bar of layouts (BAR declarations): a themed strip with drop-down
// menus, possibly nested, whose entries are commands. A chosen entry is
// reported through the layout's clicked id like a button click, and its
// mouse press is consumed so no later widget sees it.
#pragma once

#include "gui/gui.h"
#include "gui/gui_selector.h"
#include "platform/platform.h"

#include <list>
#include <memory>

class TBelka;
class TMenu;
class TTheme;

constexpr float menuFadeSpeed = 0.06f;

// One menu entry. The bar owns its menus and the menus their entries, so the
// back references are plain pointers.
class TBarTitle {
public:
    virtual ~TBarTitle() = default;

    TMenu* _parent = nullptr; // null for a top-level menu (its parent is the bar)
    TBelka* _belka = nullptr;
    int checked = 0;
    String title = u"NO TITLE";
    String id;
    std::shared_ptr<TDim> dim = std::make_shared<TDim>();
    std::shared_ptr<TDim> rect = std::make_shared<TDim>();
    float _alpha = 0;
    float _dAlpha = 0;
    int _over = 0;
    int _clicked = 0;
    plat::ImageFont _font;
    int _active = 1;

    virtual void _createRect();
    virtual void draw();
    virtual void update();
};

class TMenu : public TBarTitle {
public:
    std::shared_ptr<TDim> _comRect = std::make_shared<TDim>();
    float _boxA = 0;
    float _dBoxA = 0;
    int _width = 0;
    int _first = 0;
    std::list<std::shared_ptr<TBarTitle>> _barTitles;
    int _rozwiniety = 0;

    void update() override;
    void draw() override;

    virtual int _getMaxWidth();
    virtual void _setRect(int w);
    virtual void _rozwin();
    virtual void _zwin();
    virtual void _zwinBezwzglednie();
    virtual void updateMe();
    virtual void _drawBox();
    virtual void drawMe();
    // `path` is entry ids separated by ":"; null when an id is missing.
    virtual std::shared_ptr<TBarTitle> getBarTitle(const String& path);
    virtual void getReady(int w);
};

class TBelka : public TGuiSelector {
public:
    int _width = 0;
    float _widthScale = 0;
    std::shared_ptr<TTheme> theme;
    std::list<std::shared_ptr<TMenu>> _menusList;
    plat::ImageFont _font;
    TMenu* _actualMenu = nullptr;
    int _activated = 0;

    void _clean() override;
    void draw(float dx, float dy) override;
    void updateMe(float dx, float dy) override;

    // "menu:entry:..."; null after a notice when the menu is missing.
    virtual std::shared_ptr<TBarTitle> getBarTitle(const String& path);
    virtual void _zwinMenusy();
    virtual void __CLICK(const String& command);
    virtual void __OVER(const String& command);
    virtual void _drawMenus();
    virtual void _updateMenus();
    virtual void getReady();
    virtual void _poukladajMenu();
    // The bar of a BAR declaration and its menu sub-declarations.
    static std::shared_ptr<TBelka> createFromList(const String& id, const LayoutEntries& entries,
                                                  const LayoutNested& nested, TGui* gui);
    virtual void createMenus(const LayoutNested& nested, TGui* gui);
    virtual std::shared_ptr<TMenu> getMenu(const TSmallObject& entries, const String& name, int first, TGui* gui);
};

std::shared_ptr<TBelka> createBelka(const String& id, int x, int y, int width, const std::shared_ptr<TTheme>& theme,
                                    const plat::ImageFont& font, int visible, int active);
