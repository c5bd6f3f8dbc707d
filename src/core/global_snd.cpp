/*
 * Loads effects and music tracks from the sound list and plays them by id. An effect goes from id
 * lookup to a free slot of its TSoundData; music runs on two channels, the current track and the
 * one fading out. playMyMusic only starts channels silently and sets the fade factors, so update
 * must run every frame to make a track audible and to retire the old one.
 */
#include "core/global_snd.h"

#include "core/config.h"
#include "core/frame_timer.h"
#include "core/game_links.h"
#include "core/num_util.h"

#include <algorithm>

std::shared_ptr<TGlobalSnd> globalSnd;
const String globalSndPath = u"data/globalSnd.dat";

void TSoundData::playMe()
{
    // With slots 0 and 1 still sounding the effect starts on slot 2. A finished channel is
    // replaced here even if update has not freed it yet.
    for (auto& slot : chn) {
        if (slot && plat::channelPlaying(slot))
            continue;
        slot = plat::playSound(snd);
        plat::setChannelVolume(slot, gameLink::soundVolume());
        return;
    }
}

void TSoundData::update()
{
    for (auto& slot : chn)
        if (slot && !plat::channelPlaying(slot))
            slot.reset();
}

void TGlobalSnd::setup()
{
    // Loads the effects only; music comes from _setupMusic or loadMusicPart.
    _setupSounds();
}

namespace {

MusicData loadTrack(const TKDFFile& file, int n)
{
    const String key = u"globalSnd::music" + toStr(n);
    auto track = std::make_shared<TMusicData>();
    track->id = file.getString(key + u"::id", 0);
    track->url = file.getString(key + u"::url", 0);
    track->snd = plat::loadSound(track->url, true);
    return track;
}

} // namespace

void TGlobalSnd::loadMusicPart(int n)
{
    if (noMusic)
        return;
    const auto file = loadConfigFile(globalSndPath);
    musics.push_back(loadTrack(*file, n));
}

void TGlobalSnd::_setupMusic()
{
    const auto file = loadConfigFile(globalSndPath);
    std::vector<MusicData> tracks;
    const int count = truncToInt(file->getFloat(u"globalSnd::musics", 0, 0));
    // The count is just an upper bound: with a count of 5 and music1, music2 and music4 declared,
    // three tracks are loaded.
    for (const int n : file->recordNumbers(u"globalSnd", u"music", 1, count))
        tracks.push_back(loadTrack(*file, n));
    // The list is replaced once all tracks are loaded. A current track survives this, as
    // newMusicData shares ownership of it.
    musics = std::move(tracks);
}

void TGlobalSnd::_setupSounds()
{
    const auto file = loadConfigFile(globalSndPath);
    sounds.clear();
    const int count = truncToInt(file->getFloat(u"globalSnd::sounds", 0, 0));
    for (const int i : file->recordNumbers(u"globalSnd", u"sound", 1, count)) {
        const String key = u"globalSnd::sound" + toStr(i);
        auto sound = std::make_shared<TSoundData>();
        sound->url = file->getString(key + u"::url", 0);
        sound->id = file->getString(key + u"::id", 0);
        sound->snd = plat::loadSound(sound->url, false);
        sounds.push_back(std::move(sound));
    }
}

void TGlobalSnd::click()
{
    playMySound(u"click");
    plat::printLine(u"MY SOUND");
}

void TGlobalSnd::playPlates()
{
    playMySound(u"plates");
}

void TGlobalSnd::playPut()
{
    playMySound(u"put" + toStr(plat::rand(1, 2)));
}

void TGlobalSnd::overSound()
{
    playMySound(u"menu");
}

void TGlobalSnd::playBonus()
{
    playMySound(u"bonus" + toStr(plat::rand(1, 3)));
}

void TGlobalSnd::playChain()
{
    playMySound(u"lancuch" + toStr(plat::rand(1, 2)));
}

void TGlobalSnd::playBegin()
{
    playMySound(u"begin" + toStr(plat::rand(1, 2)));
}

void TGlobalSnd::bomb()
{
    playMySound(u"bomb" + toStr(plat::rand(1, 3)));
}

void TGlobalSnd::crossFire(int)
{
    if (plat::rand(0, 1) != 0)
        playMySound(u"cross-long" + toStr(plat::rand(1, 2)));
    else
        playMySound(u"cross-long" + toStr(plat::rand(1, 2)) + u"d");
}

void TGlobalSnd::playMySound(const String& id)
{
    // Runs before the lookup too, so it also sees ids that no entry declares.
    if (onPlay)
        onPlay(id);
    if (gameLink::soundVolume() == 0.f || id.empty())
        return;
    playMySound(getSoundData(id));
}

void TGlobalSnd::playMySound(const SoundData& sound)
{
    if (gameLink::soundVolume() == 0.f || !sound)
        return;
    sound->playMe();
}

void TGlobalSnd::playMyMusic(const String& id)
{
    if (noMusic)
        return;
    playMyMusic(getMusicData(id));
}

void TGlobalSnd::playMyMusic(const MusicData& track)
{
    if (noMusic || !track)
        return;
    // Nothing is sounding as the current track, so there is nothing to fade out: the new one
    // starts alone and an older fade is left to finish.
    if (mustPlayNewMusic()) {
        newMusicCHN = plat::playSound(track->snd);
        newMusicData = track;
        newPer = 0.f;
        // Silent from the start, or the track could be heard at another volume until the next
        // update raises it.
        plat::setChannelVolume(newMusicCHN, 0.f);
        return;
    }
    if (oldMusicCHN)
        plat::stopChannel(oldMusicCHN); // a pair still fading gives way to the new one
    oldMusicCHN = std::move(newMusicCHN);
    // Copied, not moved: setMusicVol passes newMusicData itself as track, and a move would leave
    // track null before its sound is used below.
    oldMusicData = newMusicData;
    oldPer = 1.f;
    newPer = 0.f;
    newMusicCHN = plat::playSound(track->snd);
    plat::setChannelVolume(newMusicCHN, 0.f);
    newMusicData = track;
}

void TGlobalSnd::stopMusic()
{
    if (newMusicCHN && plat::channelPlaying(newMusicCHN))
        plat::stopChannel(newMusicCHN);
    if (oldMusicCHN && plat::channelPlaying(oldMusicCHN))
        plat::stopChannel(oldMusicCHN);
}

void TGlobalSnd::setSoundVol(float)
{
}

void TGlobalSnd::setMusicVol(float volume)
{
    if (noMusic)
        return;
    // musicVol still holds the previous volume here, which is why it is stored last. It starts at
    // 0, so the first positive volume takes this branch as well.
    if (musicVol == 0.f && volume > 0.f) {
        playMyMusic(newMusicData);
    } else {
        if (oldMusicCHN)
            plat::setChannelVolume(oldMusicCHN, volume * oldPer);
        if (newMusicCHN)
            plat::setChannelVolume(newMusicCHN, volume * newPer);
    }
    if (volume == 0.f) {
        if (oldMusicCHN && plat::channelPlaying(oldMusicCHN))
            plat::stopChannel(oldMusicCHN);
        if (newMusicCHN && plat::channelPlaying(newMusicCHN)) {
            plat::stopChannel(newMusicCHN);
            // With the channel gone, mustPlayNewMusic answers 1 when the volume rises again, and
            // the track starts afresh instead of cross-fading. newMusicData stays, as it names the
            // track to restart.
            newMusicCHN.reset();
        }
    }
    musicVol = volume;
}

namespace {

// The first entry whose id matches in any letter case; null when none does.
template <class List>
typename List::value_type findById(const List& list, const String& id)
{
    const String wanted = upper(id);
    for (const auto& item : list)
        if (upper(item->id) == wanted)
            return item;
    return nullptr;
}

} // namespace

MusicData TGlobalSnd::getMusicData(const String& id) const
{
    return findById(musics, id);
}

SoundData TGlobalSnd::getSoundData(const String& id) const
{
    return findById(sounds, id);
}

int TGlobalSnd::mustPlayNewMusic()
{
    if (!newMusicCHN) {
        plat::printLine(u"NEW MUSIC CHN = NULL");
        return 1;
    }
    if (!plat::channelPlaying(newMusicCHN)) {
        plat::printLine(u"NOT PLAYING NEW MUSIC CHN");
        return 1;
    }
    plat::printLine(u"NOT MUST PLAY NEW MUSIC");
    return 0;
}

void TGlobalSnd::update()
{
    newPer = std::min(1.f, newPer + 0.05f * frameDelta);
    // At a frameDelta of 2 each factor moves by 0.1, so a full fade takes about 10 frames. The
    // clamp makes oldPer exactly 0 at the end, which the comparison below relies on.
    oldPer = std::max(0.f, oldPer - 0.05f * frameDelta);
    if (oldMusicCHN && plat::channelPlaying(oldMusicCHN)) {
        if (oldPer != 0.f) {
            plat::setChannelVolume(oldMusicCHN, gameLink::musicVolume() * oldPer);
        } else {
            plat::stopChannel(oldMusicCHN);
            oldMusicCHN.reset();
        }
    }
    if (newMusicCHN && plat::channelPlaying(newMusicCHN))
        plat::setChannelVolume(newMusicCHN, gameLink::musicVolume() * newPer);
    for (const auto& sound : sounds)
        sound->update();
}
