// The file-name requester: a desktop dialog program found on PATH, run with
// fork and exec (its texts as separate arguments, never through a shell), its
// answer read from a pipe.
#include "platform/platform.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

// The answer for one headless request: requestFile swaps it out, so a second request gets an empty
// name unless a new answer is set.
String scriptedAnswer;
bool scriptedMissing = false;

struct Filter {
    std::string description;
    std::vector<std::string> extensions;
};

// Splits "description:ext,ext" at the last colon, so the description may hold colons itself.
// "Image files:png, jpg" gives "Image files" with "png" and "jpg". Without a colon the whole text
// is the description and no extensions follow, so requestFile sends no filter.
Filter parseFilter(const std::string& filter)
{
    Filter out;
    const size_t colon = filter.rfind(':');
    out.description = filter.substr(0, colon);
    while (!out.description.empty() && out.description.back() == ' ')
        out.description.pop_back();
    if (colon == std::string::npos)
        return out;
    std::string ext;
    // The added comma closes the last extension, so nothing is left over after the loop. Empty
    // entries, as in "png,,jpg", are skipped.
    for (const char ch : filter.substr(colon + 1) + ",") {
        if (ch == ',') {
            if (!ext.empty())
                out.extensions.push_back(ext);
            ext.clear();
        } else if (ch != ' ') {
            ext += ch;
        }
    }
    return out;
}

// Runs the program with these arguments and returns what it printed; "" when
// it cannot run or ends with a non-zero status (cancelled).
std::string runRequester(const std::string& program, const std::vector<std::string>& args)
{
    if (program.empty())
        return {};
    // Built before the fork: the child only calls async-signal-safe functions.
    std::vector<char*> argv;
    // argv only borrows the text of program and args, so both must stay unchanged until the exec.
    // execv does not write through these pointers, which is why the const can be cast away.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return {};
    }
    // The child's standard output becomes the pipe. _exit skips the exit handlers and stdio
    // buffers copied from the parent, and 127 makes a failed exec look like a cancelled dialog.
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    // The parent's write end is closed by now; if it stayed open, read would never report the end
    // and the loop below would hang.
    std::string output;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n > 0)
            output.append(buffer, static_cast<size_t>(n));
        else if (n == 0 || errno != EINTR)
            break;
    }
    ::close(fds[0]);
    int status = 0;
    // The wait comes after the pipe is drained, since a child blocked on a full pipe could never
    // exit.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A program killed by a signal has no exit status and counts as cancelled too.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    // One file only: a name never holds a line break.
    if (output.find('\n') != std::string::npos)
        return {};
    return output;
}

} // namespace

String findOnPath(const String& name, const String& searchPath)
{
    const std::string file = toUtf8(name);
    // The added colon ends the last entry, so "/usr/bin:/bin" yields both folders from the same
    // loop.
    const std::string list = toUtf8(searchPath) + ":";
    size_t start = 0;
    for (size_t colon = list.find(':'); colon != std::string::npos; start = colon + 1, colon = list.find(':', start)) {
        const std::string folder = list.substr(start, colon - start);
        // An empty entry would mean the working folder: never run a program from there.
        if (folder.empty() || folder.front() != '/')
            continue;
        const std::string path = folder + "/" + file;
        struct stat info {};
        // Folders can pass the X_OK test as well, so the regular-file test is needed too.
        if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0)
            return fromUtf8(path);
    }
    return {};
}

// Blocks until the dialog closes. An empty result means cancelled, failed or no dialog program;
// noRequester, which may be null, singles out the last case.
String requestFile(const String& title, const String& filter, bool save, const String& initialFolder,
                   bool* noRequester)
{
    if (noRequester)
        *noRequester = false;
    if (backend() == Backend::Headless) {
        if (scriptedMissing) {
            if (noRequester)
                *noRequester = true;
            return {};
        }
        String answer;
        answer.swap(scriptedAnswer);
        return answer;
    }
    const char* pathVariable = std::getenv("PATH");
    const String searchPath = fromUtf8(pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin");
    const std::string zenityPath = toUtf8(findOnPath(u"zenity", searchPath));
    const std::string kdialogPath = zenityPath.empty() ? toUtf8(findOnPath(u"kdialog", searchPath)) : std::string();
    if (zenityPath.empty() && kdialogPath.empty()) {
        if (noRequester)
            *noRequester = true;
        return {};
    }
    const std::string titleText = toUtf8(title);
    const std::string folder = toUtf8(initialFolder);
    const Filter parsed = parseFilter(toUtf8(filter));
    std::string patterns;
    // "png" and "jpg" become "*.png *.jpg".
    for (const std::string& ext : parsed.extensions)
        patterns += (patterns.empty() ? "*." : " *.") + ext;

    std::vector<std::string> zenity = {"--file-selection", "--title=" + titleText};
    if (save)
        zenity.insert(zenity.end(), {"--save", "--confirm-overwrite"});
    if (!folder.empty())
        zenity.push_back("--filename=" + folder);
    if (!patterns.empty())
        zenity.push_back("--file-filter=" + parsed.description + " | " + patterns);
    if (!zenityPath.empty())
        return fromUtf8(runRequester(zenityPath, zenity));
    // kdialog takes the start folder and then the filter by position, so "." fills the first place
    // when no folder is given. Its filter puts the patterns before the description, the reverse of
    // zenity's.
    std::vector<std::string> kdialog = {save ? "--getsavefilename" : "--getopenfilename",
                                        folder.empty() ? std::string(".") : folder};
    if (!patterns.empty())
        kdialog.push_back(patterns + "|" + parsed.description);
    kdialog.insert(kdialog.end(), {"--title", titleText});
    return fromUtf8(runRequester(kdialogPath, kdialog));
}

namespace headless {

void setFileRequestAnswer(const String& answer)
{
    scriptedAnswer = answer;
}

// Stays in force until the next call; while it is set, a scripted answer is kept unused.
void setNoFileRequester(bool missing)
{
    scriptedMissing = missing;
}

} // namespace headless

} // namespace plat
