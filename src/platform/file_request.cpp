// The file-name requester: a desktop dialog program run with fork and exec
// from a fixed path, its answer read from a pipe.
#include "platform/platform.h"

#include <cerrno>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace plat {

namespace {

String scriptedAnswer;

struct Filter {
    std::string description;
    std::vector<std::string> extensions;
};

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
    if (::access(program.c_str(), X_OK) != 0)
        return {};
    // Built before the fork: the child only calls async-signal-safe functions.
    std::vector<char*> argv;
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
    if (child == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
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
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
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

String requestFile(const String& title, const String& filter, bool save, const String& initialFolder)
{
    if (backend() == Backend::Headless) {
        String answer;
        answer.swap(scriptedAnswer);
        return answer;
    }
    const std::string titleText = toUtf8(title);
    const std::string folder = toUtf8(initialFolder);
    const Filter parsed = parseFilter(toUtf8(filter));
    std::string patterns;
    for (const std::string& ext : parsed.extensions)
        patterns += (patterns.empty() ? "*." : " *.") + ext;

    std::vector<std::string> zenity = {"--file-selection", "--title=" + titleText};
    if (save)
        zenity.insert(zenity.end(), {"--save", "--confirm-overwrite"});
    if (!folder.empty())
        zenity.push_back("--filename=" + folder);
    if (!patterns.empty())
        zenity.push_back("--file-filter=" + parsed.description + " | " + patterns);
    std::string answer = runRequester("/usr/bin/zenity", zenity);
    if (answer.empty()) {
        const bool haveZenity = ::access("/usr/bin/zenity", X_OK) == 0;
        if (!haveZenity) {
            std::vector<std::string> kdialog = {save ? "--getsavefilename" : "--getopenfilename",
                                                folder.empty() ? std::string(".") : folder};
            if (!patterns.empty())
                kdialog.push_back(patterns + "|" + parsed.description);
            kdialog.insert(kdialog.end(), {"--title", titleText});
            answer = runRequester("/usr/bin/kdialog", kdialog);
        }
    }
    return fromUtf8(answer);
}

namespace headless {

void setFileRequestAnswer(const String& answer)
{
    scriptedAnswer = answer;
}

} // namespace headless

} // namespace plat
