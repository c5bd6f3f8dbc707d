/*
 * Answers where the user's folders are and how large and how full the volumes are. The module
 * functions at the end go through driver(), which installs the one driver on first use, and then
 * through the virtual methods of the current volume object. Folder questions end in getHome or
 * LookupUserDir, while size questions end in TVolSpace, which wraps statvfs. The startup marks and
 * the two driver pointers are shared by the whole module.
 */
#include "core/user_dir.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mntent.h>
#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// Marks for the startup steps. volumeModuleInit runs registration, which in turn starts the base
// if that has not happened yet.
bool volumeBaseStarted = false;
bool volumeRegistered = false;
bool volumeStarted = false;

// Calls are answered by currentDriver; theDriver only keeps alive the object whose constructor
// filled it.
std::shared_ptr<TVolume> currentDriver;
std::unique_ptr<TLinuxVolumeDriver> theDriver;

// The dereference relies on volumeModuleInit leaving currentDriver set, which the driver's
// constructor does.
TVolume& driver()
{
    if (!currentDriver)
        volumeModuleInit();
    return *currentDriver;
}

// Mount-table fields are one byte per character.
String fromLatin1(const char* bytes)
{
    // Going through unsigned char keeps high bytes positive: byte E9 becomes U+00E9, where a
    // signed char would give U+FFE9.
    String out;
    if (bytes)
        for (const char* p = bytes; *p; ++p)
            out += static_cast<char16_t>(static_cast<unsigned char>(*p));
    return out;
}

// Keeps the low byte of each character, which exactly undoes fromLatin1, so a mount folder reaches
// statvfs with the bytes the table held.
std::string toBytes(const String& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char16_t ch : text)
        out += static_cast<char>(ch & 0xFF);
    return out;
}

const char* envValue(const char* name)
{
    return std::getenv(name);
}

bool isBlank(char ch)
{
    return ch == ' ' || ch == '\t';
}

// One line of the user-dirs file; true with the folder when it fits the type.
bool parseUserDirsLine(const char* line, const char* type, const char* home, std::string& result)
{
    const char* p = line;
    while (isBlank(*p))
        ++p;
    // strncmp stops at the terminating zero, so a line shorter than the prefix fails the match and
    // is not read past its end.
    if (std::strncmp(p, "XDG_", 4) != 0)
        return false;
    p += 4;
    const size_t typeLength = std::strlen(type);
    if (std::strncmp(p, type, typeLength) != 0)
        return false;
    p += typeLength;
    // Demanding the suffix right after the type rules out partial names: DOC does not match
    // XDG_DOCUMENTS_DIR.
    if (std::strncmp(p, "_DIR", 4) != 0)
        return false;
    p += 4;
    while (isBlank(*p))
        ++p;
    if (*p != '=')
        return false;
    ++p;
    while (isBlank(*p))
        ++p;
    if (*p != '"')
        return false;
    ++p;

    std::string value;
    // The value must start with $HOME/ or be an absolute path. The six skipped characters include
    // the slash, so it is added back: with HOME as /home/u, $HOME/Music becomes /home/u/Music.
    if (std::strncmp(p, "$HOME/", 6) == 0) {
        value = std::string(home) + "/";
        p += 6;
    } else if (*p != '/') {
        return false;
    }
    while (*p && *p != '"') {
        // A backslash makes the next character literal, so an escaped quote joins the value and
        // does not end it. A backslash at the very end of the line is kept.
        if (*p == '\\' && p[1] != '\0')
            ++p;
        value += *p;
        ++p;
    }
    // The result is written only after a full match, so lines that fail leave an earlier find
    // untouched.
    result = std::move(value);
    return true;
}

} // namespace

String fromUTF8CString(const char* bytes)
{
    String out;
    if (!bytes)
        return out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    while (*p) {
        const unsigned lead = *p;
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++p;
        } else if (lead < 0xE0) {
            if (!p[1]) {
                out += u'\uFFFD';
                break;
            }
            // Each following byte carries six bits, hence the factor 64: C3 B3 gives 3 * 64 + 51 =
            // 243, which is U+00F3.
            out += static_cast<char16_t>((lead - 0xC0) * 64 + (p[1] - 0x80));
            p += 2;
        } else if (lead < 0xF0) {
            // The second byte is tested before the third, so the third is read only when the text
            // has not already ended.
            if (!p[1] || !p[2]) {
                out += u'\uFFFD';
                break;
            }
            // E2 82 AC gives 2 * 4096 + 2 * 64 + 44 = 8364, which is U+20AC.
            out += static_cast<char16_t>((lead - 0xE0) * 4096 + (p[1] - 0x80) * 64 + (p[2] - 0x80));
            p += 3;
        } else {
            // Beyond 16 bits: one replacement character for the whole sequence.
            out += u'\uFFFD';
            ++p;
            // Skips the rest of the sequence but stops at the zero, so the outer loop still sees
            // the end.
            for (int i = 0; i < 3 && *p; ++i)
                ++p;
        }
    }
    return out;
}

std::string ReadUserDirsFile(const char* type, const char* fallback, bool& found)
{
    found = false;
    // Shared by the failure exits: a fallback counts as found, while a null one leaves found false
    // with an empty result.
    auto useFallback = [&]() {
        if (fallback) {
            found = true;
            return std::string(fallback);
        }
        return std::string();
    };

    // HOME is required even when XDG_CONFIG_HOME names the file, because $HOME/ values are
    // expanded with it.
    const char* home = envValue("HOME");
    if (!home)
        return useFallback();
    const char* configHome = envValue("XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME is treated like an unset one.
    const std::string fileName = (!configHome || !*configHome) ? std::string(home) + "/.config/user-dirs.dirs"
                                                               : std::string(configHome) + "/user-dirs.dirs";
    FILE* file = std::fopen(fileName.c_str(), "r");
    if (!file)
        return useFallback();

    std::string result;
    bool fitted = false;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, file)) {
        const size_t length = std::strlen(buffer);
        if (length > 0 && buffer[length - 1] == '\n')
            buffer[length - 1] = '\0';
        // Reading goes on after a match, so the last fitting line wins.
        if (parseUserDirsLine(buffer, type, home, result))
            fitted = true;
    }
    std::fclose(file);
    if (!fitted)
        return useFallback();
    found = true;
    return result;
}

String LookupUserDir(const char* type)
{
    // Passing no fallback lets found tell a configured folder from a missing one, and the defaults
    // below apply only to the latter.
    bool found = false;
    const std::string r = ReadUserDirsFile(type, nullptr, found);
    if (found)
        return fromUTF8CString(r.c_str());
    const char* home = envValue("HOME");
    if (!home)
        return u"/tmp";
    if (std::strcmp(type, "DESKTOP") == 0)
        return fromUTF8CString((std::string(home) + "/Desktop").c_str());
    return fromUTF8CString(home);
}

std::shared_ptr<TVolSpace> TVolSpace::GetDiskSpace(const String& path)
{
    auto space = std::make_shared<TVolSpace>();
    space->vol = path;
    if (space->refresh() != 0)
        return nullptr;
    return space;
}

int TVolSpace::refresh()
{
    struct statvfs stats {};
    // The figures go to a local record first, so a failed call leaves the previous ones in place.
    const int result = ::statvfs(toBytes(vol).c_str(), &stats);
    if (result != 0)
        return result;
    if (!svfs)
        svfs = std::make_shared<Tstatvfs>();
    *svfs = Tstatvfs{stats.f_bsize,  stats.f_frsize, stats.f_blocks, stats.f_bfree,
                     stats.f_bavail, stats.f_files,  stats.f_ffree,  stats.f_favail,
                     stats.f_fsid,   stats.f_flag,   stats.f_namemax};
    return 0;
}

int64_t TVolSpace::size() const
{
    // statvfs counts blocks in units of f_frsize, not f_bsize: 4096 * 1000 blocks is 4096000
    // bytes.
    return svfs ? static_cast<int64_t>(svfs->f_frsize * svfs->f_blocks) : 0;
}

int64_t TVolSpace::free() const
{
    // Uses f_bavail, the blocks open to ordinary users, which can be fewer than f_bfree when some
    // are reserved.
    return svfs ? static_cast<int64_t>(svfs->f_frsize * svfs->f_bavail) : 0;
}

void TLinuxVolume::Refresh()
{
    // Records made by GetVolumeInfo or Create carry no vs, so refreshing them changes nothing.
    if (!vs)
        return;
    vs->refresh();
    volumeSize = vs->size();
    volumeFree = vs->free();
    available = 1;
}

std::shared_ptr<VolumeList> listVolumesFromTable(const char* tablePath)
{
    FILE* table = ::setmntent(tablePath, "r");
    if (!table)
        return nullptr;
    std::shared_ptr<VolumeList> list;
    while (const struct mntent* raw = ::getmntent(table)) {
        // These pointers lead into storage that the next getmntent call may overwrite, so the
        // texts are copied into the volume within the same pass.
        const Tmntent entry{raw->mnt_fsname, raw->mnt_dir, raw->mnt_type, raw->mnt_opts, raw->mnt_freq, raw->mnt_passno};
        // Creating the list at the first entry is what makes an empty table return null.
        if (!list)
            list = std::make_shared<VolumeList>();
        auto volume = std::make_shared<TLinuxVolume>();
        volume->volumeDevice = fromLatin1(entry.mnt_fsname);
        volume->volumeName = fromLatin1(entry.mnt_dir);
        volume->volumeType = fromLatin1(entry.mnt_type);
        // A mount whose statistics cannot be read still joins the list, with available and both
        // sizes at 0.
        volume->vs = TVolSpace::GetDiskSpace(volume->volumeName);
        if (volume->vs) {
            volume->volumeSize = volume->vs->size();
            volume->volumeFree = volume->vs->free();
            volume->available = 1;
        }
        list->push_back(volume);
    }
    ::endmntent(table);
    return list;
}

std::shared_ptr<VolumeList> TLinuxVolume::ListVolumes()
{
    return listVolumesFromTable("/etc/mtab");
}

int64_t TLinuxVolume::GetVolumeFreeSpace(const String& path)
{
    // A result of 0 can mean either a full volume or a path that could not be read; GetVolumeInfo
    // tells them apart through available.
    const auto space = TVolSpace::GetDiskSpace(path);
    return space ? space->free() : 0;
}

int64_t TLinuxVolume::GetVolumeSize(const String& path)
{
    const auto space = TVolSpace::GetDiskSpace(path);
    return space ? space->size() : 0;
}

VolumePtr TLinuxVolume::GetVolumeInfo(const String& path)
{
    // The name is the path asked about, not its mount point, and device and type stay empty. The
    // record is returned even when the path cannot be read.
    auto volume = std::make_shared<TLinuxVolume>();
    volume->volumeName = path;
    if (const auto space = TVolSpace::GetDiskSpace(path)) {
        volume->volumeSize = space->size();
        volume->volumeFree = space->free();
        volume->available = 1;
    }
    return volume;
}

String TLinuxVolume::getHome()
{
    String home = fromUTF8CString(envValue("HOME"));
    // An empty HOME is treated like a missing one here, whereas LookupUserDir falls back only when
    // it is unset.
    if (home.empty()) {
        if (const struct passwd* raw = ::getpwuid(::getuid())) {
            // The record belongs to the C library, so the folder is converted to an owned string
            // at once.
            const TPasswdEntry entry{raw->pw_name,  raw->pw_passwd, static_cast<int>(raw->pw_uid),
                                     static_cast<int>(raw->pw_gid), raw->pw_gecos, raw->pw_dir, raw->pw_shell};
            home = fromUTF8CString(entry.pw_dir);
        }
    }
    return home;
}

String TLinuxVolume::GetUserHomeDir()
{
    return getHome();
}

String TLinuxVolume::GetUserDesktopDir()
{
    return LookupUserDir("DESKTOP");
}

String TLinuxVolume::GetUserAppDir()
{
    return getHome();
}

String TLinuxVolume::GetUserDocumentsDir()
{
    return LookupUserDir("DOCUMENTS");
}

String TLinuxVolume::GetCustomDir(int code)
{
    switch (code) {
    case 1:
        return LookupUserDir("PUBLICSHARE");
    case 2:
        return LookupUserDir("PICTURES");
    case 3:
        return LookupUserDir("MUSIC");
    case 4:
        return LookupUserDir("VIDEOS");
    default:
        return String();
    }
}

std::shared_ptr<TLinuxVolume> TLinuxVolume::Create()
{
    return std::make_shared<TLinuxVolume>();
}

TLinuxVolumeDriver::TLinuxVolumeDriver()
{
    // Installing is a side effect of construction: the new volume replaces whatever currentDriver
    // held.
    currentDriver = TLinuxVolume::Create();
}

void volumeBaseInit()
{
    volumeBaseStarted = true;
}

void volumeModuleRegister()
{
    if (volumeRegistered)
        return;
    volumeRegistered = true;
    if (!volumeBaseStarted)
        volumeBaseInit();
}

void volumeModuleInit()
{
    if (volumeStarted)
        return;
    // The mark is set before the work, so a repeated call returns early and keeps the installed
    // driver.
    volumeStarted = true;
    volumeModuleRegister();
    theDriver = std::make_unique<TLinuxVolumeDriver>();
}

std::shared_ptr<VolumeList> ListVolumes() { return driver().ListVolumes(); }
int64_t GetVolumeFreeSpace(const String& path) { return driver().GetVolumeFreeSpace(path); }
int64_t GetVolumeSize(const String& path) { return driver().GetVolumeSize(path); }
VolumePtr GetVolumeInfo(const String& path) { return driver().GetVolumeInfo(path); }
String GetUserHomeDir() { return driver().GetUserHomeDir(); }
String GetUserDesktopDir() { return driver().GetUserDesktopDir(); }
String GetUserAppDir() { return driver().GetUserAppDir(); }
String GetUserDocumentsDir() { return driver().GetUserDocumentsDir(); }
String GetCustomDir(int code) { return driver().GetCustomDir(code); }
