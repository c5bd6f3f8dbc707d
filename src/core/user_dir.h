// Where the user's folders are and what volumes are mounted. One Linux driver
// is installed by volumeModuleInit; every call reads the environment, the
// password database, the user-dirs file, the mount table or the file-system
// statistics afresh (nothing is cached). Paths are only ever used as data.
#pragma once

#include "platform/ustring.h"

#include <cstdint>
#include <list>
#include <memory>


// Copies of the C library's records, field for field.
struct Tmntent {
    const char* mnt_fsname = nullptr;
    const char* mnt_dir = nullptr;
    const char* mnt_type = nullptr;
    const char* mnt_opts = nullptr;
    int mnt_freq = 0;
    int mnt_passno = 0;
};

struct TPasswdEntry {
    const char* pw_name = nullptr;
    const char* pw_passwd = nullptr;
    int pw_uid = 0;
    int pw_gid = 0;
    const char* pw_gecos = nullptr;
    const char* pw_dir = nullptr;
    const char* pw_shell = nullptr;
};

// Wide enough for every count statvfs writes.
struct Tstatvfs {
    uint64_t f_bsize = 0;
    uint64_t f_frsize = 0;
    uint64_t f_blocks = 0;
    uint64_t f_bfree = 0;
    uint64_t f_bavail = 0;
    uint64_t f_files = 0;
    uint64_t f_ffree = 0;
    uint64_t f_favail = 0;
    uint64_t f_fsid = 0;
    uint64_t f_flag = 0;
    uint64_t f_namemax = 0;
};

class TVolSpace {
public:
    String vol;
    std::shared_ptr<Tstatvfs> svfs = std::make_shared<Tstatvfs>();

    // Null when the path's statistics cannot be read.
    static std::shared_ptr<TVolSpace> GetDiskSpace(const String& path);
    // The statvfs result: 0 on success.
    int refresh();
    int64_t size() const;
    int64_t free() const;
};

class TVolume;
using VolumePtr = std::shared_ptr<TVolume>;
using VolumeList = std::list<VolumePtr>;

// A volume driver, and also the record of one volume.
class TVolume {
public:
    virtual ~TVolume() = default;

    int available = 0;
    String volumeName;
    String volumeDevice;
    String volumeType;
    int64_t volumeSize = 0;
    int64_t volumeFree = 0;

    virtual void Refresh() = 0;
    // Null (not an empty list) when the table cannot be read or is empty.
    virtual std::shared_ptr<VolumeList> ListVolumes() = 0;
    virtual int64_t GetVolumeFreeSpace(const String& path) = 0;
    virtual int64_t GetVolumeSize(const String& path) = 0;
    virtual VolumePtr GetVolumeInfo(const String& path) = 0;
    virtual String GetUserHomeDir() = 0;
    virtual String GetUserDesktopDir() = 0;
    virtual String GetUserAppDir() = 0;
    virtual String GetUserDocumentsDir() = 0;
    virtual String GetCustomDir(int code) = 0;
};

class TLinuxVolume : public TVolume {
public:
    std::shared_ptr<TVolSpace> vs;

    void Refresh() override;
    std::shared_ptr<VolumeList> ListVolumes() override;
    int64_t GetVolumeFreeSpace(const String& path) override;
    int64_t GetVolumeSize(const String& path) override;
    VolumePtr GetVolumeInfo(const String& path) override;
    String GetUserHomeDir() override;
    String GetUserDesktopDir() override;
    String GetUserAppDir() override;
    String GetUserDocumentsDir() override;
    String GetCustomDir(int code) override;

    static std::shared_ptr<TLinuxVolume> Create();
    // HOME, else the password database's home folder; "" when neither answers.
    String getHome();
};

// Constructing it installs a fresh TLinuxVolume as the current driver.
class TLinuxVolumeDriver {
public:
    TLinuxVolumeDriver();
};

// Installs the driver; later calls do nothing.
void volumeModuleInit();
void volumeModuleRegister();
void volumeBaseInit();

// The module functions: each asks the current driver (installed on first use
// when volumeModuleInit has not run).
std::shared_ptr<VolumeList> ListVolumes();
int64_t GetVolumeFreeSpace(const String& path);
int64_t GetVolumeSize(const String& path);
VolumePtr GetVolumeInfo(const String& path);
String GetUserHomeDir();
String GetUserDesktopDir();
// The home folder; the game's per-user folder lies in it.
String GetUserAppDir();
String GetUserDocumentsDir();
// 1 public-share, 2 pictures, 3 music, 4 videos; any other code "".
String GetCustomDir(int code);

// The volumes of a mount table in the format of /etc/mtab; Null when the file
// cannot be opened or lists nothing.
std::shared_ptr<VolumeList> listVolumesFromTable(const char* tablePath);

// The freedesktop folder of `type` ("DESKTOP", "DOCUMENTS", ...), with the
// fallbacks HOME + "/Desktop", HOME, or "/tmp" without HOME.
String LookupUserDir(const char* type);
// The folder the user-dirs file gives for `type`; a copy of `fallback` (or
// empty with `found` false) when the file or the line is missing.
std::string ReadUserDirsFile(const char* type, const char* fallback, bool& found);
// UTF-8 bytes to 16-bit characters; null gives "". Never reads past the zero;
// a sequence cut off by the end or a four-byte sequence gives U+FFFD.
String fromUTF8CString(const char* bytes);
