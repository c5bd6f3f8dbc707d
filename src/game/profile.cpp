#include "game/profile.h"

#include "core/config.h"
#include "core/num_util.h"
#include "game/profile_links.h"
#include "game/program.h"
#include "match3/level.h"
#include "match3/level_manager.h"
#include "platform/platform.h"

#include <algorithm>

namespace {

const String profileFileName = u"profile.dat";
const String boardFileName = u"/questLevel.lvl";
constexpr int startStars = 10;

int intOf(const String& text)
{
    return truncToInt(toFloat(text));
}

int intEntry(const TKDFFile& file, StringView path)
{
    return truncToInt(file.getFloat(path));
}

// Why a saved board is not of the level at this quest position ("" when it
// is, or when nothing tells). A board names the level file it came from; one
// saved before boards did is matched by its level number.
String boardMismatch(const TLevel& board, int set, int level)
{
    const LevelDataPtr entry = levelManager ? levelManager->getLevelDataFromSet(-1, set, level) : nullptr;
    if (!entry)
        return String();
    const String& from = board.TLevelData::url;
    if (!from.empty())
        return from == entry->url ? String() : u"a board of " + from + u", not of " + entry->url;
    if (board.id == 0)
        return String(); // an older save that lost its number on an earlier resume
    const LevelPtr fresh = loadLevel(entry->url);
    return fresh->id == board.id ? String() : u"a board of level " + toStr(board.id) + u", not " + toStr(fresh->id);
}

} // namespace

String profileIdOf(const String& name)
{
    String id;
    for (const char16_t c : upper(name))
        id += toStr(static_cast<int>(c)) + u"-";
    return id;
}

String profileIdOf(const TProfileData& profile)
{
    return profileIdOf(profile.name);
}

bool isProfileId(const String& id)
{
    // An empty id would make the profiles folder itself a profile's folder.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](char16_t c) { return (c >= u'0' && c <= u'9') || c == u'-'; });
}

String TProfileData::getMyID() const
{
    return profileIdOf(*this);
}

String TProfileData::folderId() const
{
    const String tail = u"/" + profileFileName;
    if (url.size() > profilesDir.size() + tail.size() && url.starts_with(profilesDir) && url.ends_with(tail)) {
        const String id = url.substr(profilesDir.size(), url.size() - profilesDir.size() - tail.size());
        if (isProfileId(id))
            return id;
    }
    return getMyID();
}

ProfileDataPtr createProfileData(const String& name, const String& id)
{
    // The list file is outside input: an id of any other form could name a
    // folder outside the profiles folder.
    const String safeId = isProfileId(id) ? id : profileIdOf(name);
    auto entry = std::make_shared<TProfileData>();
    entry->name = name;
    entry->url = profilesDir + safeId + u"/" + profileFileName;
    if (plat::fileType(profilesDir + safeId) != 2)
        plat::createDir(profilesDir + safeId);
    return entry;
}

ProfileDataPtr profileDataOf(const TProfileData& profile)
{
    return createProfileData(profile.name, profile.folderId());
}

void keepUnreadableFile(const String& path)
{
    if (plat::fileType(path) != 1)
        return;
    plat::printLine(u"Unreadable file kept as : " + path + u".bad");
    plat::deleteFile(path + u".bad");
    plat::renameFile(path, path + u".bad");
}

// ---------------------------------------------------------------- saving

String TProfile::folder() const
{
    return plat::extractDir(url);
}

void TProfile::_saveStandardData(TKDFFile& file) const
{
    file.setString(u"profile::name", name);
    file.setFloat(u"Profile::nrLeveluQuest", static_cast<float>(nrLeveluQuest));
    file.setFloat(u"Profile::nrZestawuQuest", static_cast<float>(nrZestawuQuest));
    file.setFloat(u"Profile::nrLeveluFree", static_cast<float>(nrLeveluFree));
    file.setFloat(u"Profile::nrZestawuFree", static_cast<float>(nrZestawuFree));
    file.setFloat(u"Profile::nrFolderuFree", static_cast<float>(nrFolderuFree));
}

void TProfile::_saveStats(TKDFFile& file) const
{
    file.setFloat(u"Profile::stars", static_cast<float>(stars));
    file.setFloat(u"Profile::score", static_cast<float>(score));
    file.setFloat(u"Profile::mode", static_cast<float>(mode));
}

void TProfile::_saveLevel(TKDFFile& file) const
{
    if (questLevel)
        questLevel->save(folder() + boardFileName);
    file.setFloat(u"Profile::questLevel", questLevel ? 1.f : 0.f);
    file.setFloat(u"Profile::FreePlayLevel", 0.f);
}

void TProfile::_saveTree(TKDFFile& file) const
{
    file.setFloat(u"Profile::choinka::i", static_cast<float>(all.size()));
    int k = 0;
    for (const auto& element : all) {
        ++k;
        const auto saved = element ? savedElementOf(*element) : std::nullopt;
        const String key = u"Profile::choinka::elm" + toStr(k);
        // An element without a record keeps its slot as an empty kind, which the
        // reader drops, so the count stays true to the list.
        file.setString(key, saved ? saved->id : String(), 0);
        file.setString(key, saved ? saved->typ : String(), 1);
        file.setString(key, saved ? saved->pos : String(), 2);
    }
}

void TProfile::_saveTutorial(TKDFFile& file) const
{
    int k = 0;
    for (const int done : tutorialDoneFlags())
        file.setFloat(u"Profile::hint" + toStr(++k), static_cast<float>(done));
}

bool TProfile::save() const
{
    // Without a path the board would land beside nothing ("/questLevel.lvl").
    if (url.empty())
        return false;
    auto file = createConfigFile();
    _saveStandardData(*file);
    _saveTutorial(*file);
    _saveStats(*file);
    _saveLevel(*file);
    _saveTree(*file);
    return file->save(url);
}

// ---------------------------------------------------------------- the quest

void TProfile::QUEST_startNew()
{
    nrLeveluQuest = 1;
    nrZestawuQuest = 1;
    QUEST_getLevelAndZestaw();
    questLevel = nullptr;
    stars = startStars;
    all = ElementList();
    score = 0;
}

void TProfile::QUEST_nextLevel()
{
    if (!zestawQuest)
        zestawQuest = findZestaw(-1, nrZestawuQuest);
    ++nrLeveluQuest;
    // A set that cannot be found has no levels, and a level number below 1
    // (a damaged file) names none: the quest moves on to the next set. But a
    // quest with progress whose set the data lacks (or leaves empty) meets
    // broken data, not the quest's end: it stays in that set, where asking
    // for the board reports what is wrong, since moving on could start the
    // quest anew over the player's stars and tree.
    const bool setBroken = !zestawQuest || zestawQuest->levels.empty();
    const int levels = zestawQuest ? static_cast<int>(zestawQuest->levels.size()) : 0;
    if (!(setBroken && hasQuestProgress()) && (levels < nrLeveluQuest || nrLeveluQuest < 1)) {
        ++nrZestawuQuest;
        nrLeveluQuest = 1;
        const int sets = levelManager ? static_cast<int>(levelManager->zestawyQuest.size()) : 0;
        if (sets < nrZestawuQuest)
            QUEST_startNew();
    }
    QUEST_getLevelAndZestaw();
}

bool TProfile::hasQuestProgress() const
{
    if (nrZestawuQuest < 1 || nrLeveluQuest < 1)
        return false;
    return nrZestawuQuest > 1 || nrLeveluQuest > 1 || score != 0 || stars != startStars || !all.empty();
}

void TProfile::QUEST_levelWon(int earnedStars, int levelScore)
{
    stars += earnedStars;
    score += levelScore;
    QUEST_nextLevel();
}

void TProfile::QUEST_getLevelAndZestaw()
{
    zestawQuest = findZestaw(-1, nrZestawuQuest);
    questLevel = levelManager ? levelManager->QUEST_loadLevel(nrZestawuQuest, nrLeveluQuest) : nullptr;
}

// ---------------------------------------------------------------- loading

void loadProfileName(const TKDFFile& file, TProfile& profile)
{
    profile.name = file.getString(u"Profile::name");
}

void loadProfileHints(const TKDFFile& file, TProfile&)
{
    const int count = static_cast<int>(tutorialDoneFlags().size());
    for (int k = 1; k <= count; ++k)
        setTutorialHintDone(k, intEntry(file, u"Profile::hint" + toStr(k)));
}

void loadProfileStats(const TKDFFile& file, TProfile& profile)
{
    profile.stars = intEntry(file, u"Profile::stars");
    profile.score = intEntry(file, u"Profile::score");
    profile.mode = intEntry(file, u"Profile::mode");
}

void loadProfileProgress(const TKDFFile& file, TProfile& profile)
{
    profile.nrLeveluQuest = intEntry(file, u"profile::nrLeveluQuest");
    profile.nrLeveluFree = intEntry(file, u"profile::nrLeveluFree");
    profile.nrZestawuQuest = intEntry(file, u"profile::nrZestawuQuest");
    profile.nrZestawuFree = intEntry(file, u"profile::nrZestawuFree");
    profile.nrFolderuFree = intEntry(file, u"profile::nrFolderuFree");
    profile.zestawFree = findZestaw(profile.nrFolderuFree, profile.nrZestawuFree);
    profile.zestawQuest = findZestaw(-1, profile.nrZestawuQuest);
    if (intEntry(file, u"profile::questLevel") == 0)
        return;
    const String path = profile.folder() + boardFileName;
    profile.questLevel = loadLevel(path);
    // A lost or damaged board would be won in its first frame; the level is
    // started afresh from its set instead, so the quest position is kept.
    String why = unplayableReason(path, *profile.questLevel);
    // A kill between writing the board and the profile leaves a board of
    // another level: the profile's own level is started afresh instead.
    if (why.empty())
        why = boardMismatch(*profile.questLevel, profile.nrZestawuQuest, profile.nrLeveluQuest);
    if (!why.empty()) {
        plat::printLine(u"Saved board cannot be played (" + why + u") : " + path);
        profile.questLevel = levelManager ? levelManager->QUEST_loadLevel(profile.nrZestawuQuest, profile.nrLeveluQuest)
                                          : nullptr;
    }
}

void loadProfileTree(const TKDFFile& file, TProfile& profile)
{
    profile.all = ElementList();
    const int count = intEntry(file, u"Profile::choinka::i");
    for (const int k : file.recordNumbers(u"Profile::choinka", u"elm", 1, count)) {
        const String key = u"Profile::choinka::elm" + toStr(k);
        const int id = intOf(file.getString(key, 0));
        const String kind = upper(file.getString(key, 1));
        const String pos = upper(file.getString(key, 2));
        std::array<int, 4> coords{};
        std::size_t piece = 0;
        std::size_t start = 0;
        while (piece < coords.size() && start <= pos.size()) {
            std::size_t end = pos.find(u' ', start);
            if (end == String::npos)
                end = pos.size();
            coords[piece++] = intOf(pos.substr(start, end - start));
            start = end + 1;
        }
        if (ElementPtr element = createSavedElement(kind, id, coords))
            profile.all.push_back(element);
    }
}

ProfilePtr loadProfile(const ProfileDataPtr& entry)
{
    auto profile = std::make_shared<TProfile>();
    const String path = entry ? entry->url : String();
    auto file = path.empty() ? createConfigFile() : loadConfigFile(path);
    profile->url = path;
    if (!file->getGroup({u"Profile", u""}))
        keepUnreadableFile(path);
    loadProfileName(*file, *profile);
    // A lost profile file must not cost the player the name: with an empty name
    // the profile would get another ID and drop off the list at the next start.
    if (profile->name.empty() && entry)
        profile->name = entry->name;
    loadProfileHints(*file, *profile);
    loadProfileStats(*file, *profile);
    loadProfileProgress(*file, *profile);
    loadProfileTree(*file, *profile);
    return profile;
}
