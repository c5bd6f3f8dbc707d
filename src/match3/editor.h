// The level editor: a full screen that paints backs, tiles, bonuses, chains
// and generators into a board, mirrors, clears and fills it, and opens and
// saves level files through the platform's file requester. No screen state
// leads here; it is started from a development entry point and left by its
// "exit" button, which ends the process.
#pragma once

#include "gui/ekran.h"
#include "match3/level.h"

#include <memory>
#include <variant>

// A palette entry: a tile or bonus kind, or a back; monostate is none.
using EditorEntry = std::variant<std::monostate, TileDataPtr, TileBackPtr>;

class TEditor : public TEkran {
public:
    plat::Image belka;
    plat::Image panel;
    plat::ImageFont font;
    plat::Image clickedImg;
    LevelPtr level;
    EditorEntry over;
    EditorEntry clicked;
    TilePtr overTile;
    int typ = 0; // 0 tiles, 1 backs, 2 random, 3 chains, 4 generators, 5 bonuses
    String txtTiles;
    String txtBack;
    float TileW = 0, TileH = 0;
    float ts = 0;
    int panelVisible = 1;

    void setup() override;
    void draw() override;
    void update() override;

    virtual void _drawBack();
    virtual int policzKase() const;
    virtual void _drawPanel();
    virtual void _drawLevel();
    virtual void _drawTiles();
    virtual void _drawTilesBacks();
    virtual void _drawBonusy();
    virtual void _drawDEBUG();
    virtual void _drawInfo();
    virtual void _updateTiles();
    virtual void _updateTilesBack();
    virtual void _updateRandom();
    virtual void _updateLevel();
    virtual void _updateChaines();
    virtual void _updateTileGenerators();
    virtual void _updateBonusy();
    virtual void _updateVisible();
    virtual void _prepareNewLevel();
    virtual void _prepareSelf();
    virtual void prepare();
    virtual int mainLoop();
    virtual void _controlGUI();
    virtual void _controlEDITION();
    virtual void flipVertical();
    virtual void flipHorizontal();
    virtual void clearTiles();
    virtual void randomizeLevel();
    virtual void setType(int t);
    virtual void setTile(const TilePtr& cell, const EditorEntry& entry);
    virtual void saveLevel();
    virtual void openLevel();
    virtual void newLevel();
    virtual void clickTile(const TileDataPtr& kind);
    virtual TileDataPtr getRandomTileData() const;

    // Centre of palette entry i (three columns from x 670, rows from y 130).
    void paletteCentre(int i, int& x, int& y) const;
    // Shown at the bottom while set: that no file dialog program could be
    // found, or that the last save failed.
    String notice;
    void _drawNotice();

private:
    template <class Entry>
    void hoverPalette(const std::vector<Entry>& catalogue);
    template <class Entry>
    void drawPalette(const std::vector<Entry>& catalogue, const std::vector<TileDataPtr>* marked, int r, int g,
                     int b);
    void mirror(bool leftToRight);
    // The file requester's answer; sets or clears `notice` by whether a dialog program exists.
    String askForFile(const String& title, bool save);
};

// The development entry point (velmora --editor): sets the editor up and runs
// it until the process ends (its "exit" button, or the quit check).
void runEditor();

constexpr StringView editorFileFilter = u"Level files (*.lvl) :lvl";
