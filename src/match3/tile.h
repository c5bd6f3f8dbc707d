// One cell of the board: a fixed place with a back (plain or plate), optional
// chain layers and the tile that sits in it (null when empty). Its visible
// behaviour is a string state stepped once per frame; "" is idle, the only
// state in which a tile may be hovered, swapped or fall. Tiles leave a cell
// only by flights; the source keeps its tile until the flight lands.
#pragma once

#include "match3/catalogs.h"

#include <array>
#include <memory>

class TLevel;
class TFlyingTile;

class TTile {
public:
    TLevel* _parent = nullptr; // the board that owns the cell
    TileDataPtr td;            // null: empty
    TileBackPtr tileBack;      // id 0 no cell, 1 plain, above 1 plate
    int bonus = 0;
    int available = 0;
    int hide = 0;
    float backAlpha = 1.f;
    float dBackAlpha = 0.f;
    int size = 0;
    std::weak_ptr<TFlyingTile> _flyingTile; // the flight carrying this cell's tile away
    int _zajete = 0;                        // reserved: holds a resting tile or is a flight's target
    int _lancuch = 0;                       // chain layers
    float r = 0.f, c = 0.f;
    float x = 0.f, y = 0.f;
    float constX = 0.f, constY = 0.f;
    float alpha = 1.f;
    float constS = 0.f;
    float dAlpha = 0.f;
    float s = 1.f;
    float ds = 1.f;
    float backS = 0.f;
    float dBackS = 0.f;
    String state;
    float x1 = 0.f, y1 = 0.f, w = 0.f, h = 0.f, x2 = 0.f, y2 = 0.f;
    int _isClicked = 0;
    int _isOver = 0;
    float rozA = 0.f, drozA = 0.f;
    int _rozjasnienie = 0;
    int matches = 0; // matches the plate still needs
    TileBackPtr _lastTileBack; // the plate being broken
    float move = 0.f, dmove = 1.f;
    float backR = 0.f;
    int rotateMe = 0;
    float kierunek = 0.f;
    int drawingTime = 0;
    float overR = 0.f, overA = 0.f;
    TileDataPtr changingTo;
    float changingP = 0.f;
    int usesBonus = 0;
    float frame = 0.f;
    int time = 0; // deadline of DESTROY, CROSS-FIRE, VANISH and WAIT-FOR-DESTROY
    int destroyType = 0;
    int isMoving = 0;
    int _blink = 0;
    float blinkFrame = 0.f;
    int _rozjasnTime = 0;
    float vy = 0.f; // vertical draw offset of the tile
    int _byloRozpoczecie = 0; // the delay of the current destruction has passed

    // Small helpers of our own.
    int backId() const { return tileBack ? tileBack->id : 0; }
    bool hasFlight() const { return !_flyingTile.expired(); }
    bool isIdle() const { return state.empty(); }
    // Selection wobble in degrees, -30..30.
    float wobbleAngle() const;

    // Per-frame steps, called by the board's cell pass.
    void _updateRozjasnienie();
    void _updateScale();
    void _updateClicked();
    void _updateState();
    // Refill of an empty generator cell.
    void _updateExist();
    // 1 when the mouse is over this idle, hoverable cell.
    int _updateOver();

    void startDrawing1(int delay);
    void startDrawing2(int delay);
    void startDrawingBack(int delay);
    void changeMeTo(const TileDataPtr& tileData);
    void changeMeTo2(const TileDataPtr& tileData);
    void clickMe();
    void moveMe();
    int canBeMoved() const;
    int finished() const;
    // 1 when a single flight in flyingTiles leaves or targets this cell (swap halves do not count).
    int onFly() const;
    // The width or height of the tile picture; 42 for an empty cell or a missing picture.
    float getTileWidth() const;
    float getTileHeight() const;

    // Destruction, scoring and bonus firing (tile_destroy.cpp).
    void destroy(int delay);
    void setDestroyType(int t);
    void matchMe(int delay);
    void matchMeDown();
    void chainMeDown();
    int _usingBonus() const;
    void useBomb();
    void useCrossFire();
    void useCrossFireVertical();
    void useCrossFireHorizontal();
    void useVanish();
    void bombMe();
    void crossMe();
    void vanishMe();
    void generateDestroyParticles();
    void particles_simple();
    void particles_horizontal();
    void particles_vertical();
    void particles_bomb();
    struct ShardPos {
        int x = 0, y = 0;
    };
    std::array<ShardPos, 9> get3on3dimsTab() const;
    std::array<ShardPos, 9> get3on3golddimsTab() const;

    // The level editor's side of a cell (level_edit.cpp, level_edit_draw.cpp).
    // Hover on the whole rectangle, whatever the state; sets _isOver.
    int _updateOverEditor();
    // Available unless the back id is 0; an unavailable cell loses its tile.
    void _EDITOR_checkMe();
    void _drawEditorInfo();
    void _EDITOR_drawMatched();

    // Drawing (tile_draw.cpp).
    int _drawBack();
    void _drawBlink();
    void draw();

private:
    void _updateFrames();
    void _updatePoswiata();
    void _update_STATE_Destroy();
    void _update_STATE_Draw();
    void _update_STATE_Draw_back();
    void _update_STATE_Change(float speed, float end, bool sparse);
    void _update_STATE_BonusHold();
    void _update_STATE_Rising();
    void _ringParticles(bool sparse);
    void _startDrawingCommon(int delay);
    void _startDrawingBackCommon(int delay);
    void _fireBonus();
    void _fireLines(bool vertical, bool horizontal);

    void _drawShadow(float rot);
    void _drawNormal();
    void _drawOver();
    void _drawClicked();
    void _draw_changing();
    void _drawBack_end();
    void _drawTileBack_end();
    void _drawBackRozjasnienie();
    int _drawPoswiata();
    void _drawLancuch();
};

using TilePtr = std::shared_ptr<TTile>;
