// Sound effects and music addressed by string ids from "data/globalSnd.dat".
// Each effect sounds at most six times at once (a seventh play is dropped);
// music loops and changes with a linear cross-fade of 20 frame units. Volumes
// come from the settings at every play and every frame. Ids compare without case.
#pragma once

#include "platform/platform.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TSoundData {
public:
    String id;
    String url;
    plat::Sound snd; // null when the file could not be loaded: plays nothing
    std::array<plat::Channel, 6> chn;

    // Starts on the first slot that is empty or done; dropped when all six play.
    void playMe();
    // Frees the slots whose channel has finished.
    void update();
};

class TMusicData {
public:
    String id;
    String url;
    plat::Sound snd; // looping
};

using SoundData = std::shared_ptr<TSoundData>;
using MusicData = std::shared_ptr<TMusicData>;

class TGlobalSnd {
public:
    std::vector<MusicData> musics; // load order
    std::vector<SoundData> sounds; // file order; empty until setup
    plat::Channel newMusicCHN;     // the current track
    plat::Channel oldMusicCHN;     // the track fading out
    MusicData oldMusicData;
    MusicData newMusicData;
    float newPer = 0.f; // fade factors 0..1
    float oldPer = 0.f;
    float musicVol = 0.f; // the last volume given to setMusicVol
    int noMusic = 0;      // non-zero: every music operation does nothing
    // Test seam: sees every effect id asked for by name, before the volume test.
    std::function<void(const String&)> onPlay;

    virtual ~TGlobalSnd() = default;

    virtual void setup();
    // Appends music track n of the sound list (an empty entry when it is not declared).
    void loadMusicPart(int n);
    void _setupMusic();
    void _setupSounds();

    // Plays "click" and prints "MY SOUND".
    void click();
    void playPlates();
    void playPut();
    void overSound();
    void playBonus();
    void playChain();
    void playBegin();
    void bomb();
    void crossFire(int kind);

    // Nothing while the sound volume is 0, for an empty id or one no entry declares.
    void playMySound(const String& id);
    void playMySound(const SoundData& sound);
    // Starts the track, or cross-fades to it from the one playing (itself included).
    void playMyMusic(const String& id);
    void playMyMusic(const MusicData& track);
    void stopMusic();
    void setSoundVol(float volume);
    // Volume 0 stops the music; raising it from 0 restarts the current track.
    void setMusicVol(float volume);
    MusicData getMusicData(const String& id) const;
    SoundData getSoundData(const String& id) const;
    // 1 when there is no current track channel or it has stopped; prints why.
    int mustPlayNewMusic();
    // Advances the cross-fade and frees finished effect slots.
    virtual void update();
};

extern std::shared_ptr<TGlobalSnd> globalSnd;

// The sound list every loader reads.
extern const String globalSndPath; // "data/globalSnd.dat"
