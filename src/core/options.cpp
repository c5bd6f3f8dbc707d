/*
 * Keeps the screen mode and two volume levels in a settings file and passes the volumes on to the
 * sound manager. Volumes are whole numbers in tenths, so 7 is handed on as 0.7. The file path is
 * built from baseDir on each call, so baseDir must be set before anything is saved or loaded.
 */
#include "core/options.h"

#include "core/config.h"
#include "core/global_snd.h"
#include "core/num_util.h"
#include "core/program.h"

#include <algorithm>

std::shared_ptr<TOptions> options;

String settingsPath()
{
    return baseDir + u"/Data/settings.dat";
}

void TOptions::saveOptions()
{
    const auto file = createConfigFile();
    file->setFloat(u"settings::fullScreen", static_cast<float>(fullScreen), 0);
    file->setFloat(u"settings::musicVolume", static_cast<float>(musicVol), 0);
    file->setFloat(u"settings::soundVolume", static_cast<float>(soundVol), 0);
    file->save(settingsPath());
}

void TOptions::loadOptions()
{
    const String path = settingsPath();
    // With no file yet, the current values are written first, so the load below has something to
    // read.
    if (plat::fileType(path) == 0)
        saveOptions();
    const auto file = loadConfigFile(path);
    file->printAll();
    fullScreen = truncToInt(file->getFloat(u"settings::fullScreen", 0, 0));
    soundVol = truncToInt(file->getFloat(u"settings::soundVolume", 0, 0));
    musicVol = truncToInt(file->getFloat(u"settings::musicVolume", 0, 0));
    globalSnd->setMusicVol(static_cast<float>(musicVol) / 10.f);
    globalSnd->setSoundVol(static_cast<float>(soundVol) / 10.f);
}

float TOptions::soundVolFloat() const
{
    return static_cast<float>(soundVol) / 10.f;
}

float TOptions::musicVolFloat() const
{
    return static_cast<float>(musicVol) / 10.f;
}

void TOptions::openScreen()
{
    plat::openGraphics(800, 600, fullScreen != 0 ? 32 : 0, 60);
}

void TOptions::checkSoundStuff()
{
    // Clamping comes before the division, so the factor stays within 0 to 1: 12 becomes 10 and is
    // sent as 1.0.
    musicVol = std::clamp(musicVol, 0, 10);
    soundVol = std::clamp(soundVol, 0, 10);
    globalSnd->setMusicVol(static_cast<float>(musicVol) / 10.f);
    globalSnd->setSoundVol(static_cast<float>(soundVol) / 10.f);
}

void TOptions::switchScreen()
{
    // Any non-zero mode counts as on, so 2 switches to 0.
    fullScreen = fullScreen == 0 ? 1 : 0;
    openScreen();
}
