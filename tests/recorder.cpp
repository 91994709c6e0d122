// A program for the tests to start, on Unix and on Windows alike: it writes what it was started
// with beside itself, then does what a file "then" beside it says.
//   mark        each argument on a line of its own
//   mark.state  "folder=" its working folder, "show=" the window state it was asked for
//               (Windows: STARTUPINFO's wShowWindow, or "default"; elsewhere "default")
//   then        lines "out TEXT", "err TEXT", "sleep MILLISECONDS", "exit STATUS" and, on
//               Unix, "signal NUMBER", done in turn; without it the program ends with 0.
// Plain C++ and linked statically, so that a copy starts anywhere, with no DLLs beside it.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#endif

namespace fs = std::filesystem;

namespace {

std::string utf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path ownPath([[maybe_unused]] const char* argv0)
{
#ifdef _WIN32
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), DWORD(path.size())));
    return fs::path(path);
#elif defined(__linux__)
    return fs::read_symlink("/proc/self/exe");
#else
    return fs::absolute(argv0);
#endif
}

std::vector<std::string> arguments(int argc, char** argv)
{
    std::vector<std::string> result;
#ifdef _WIN32
    // The wide command line, split as the C runtime splits it: every character whole.
    (void)argc;
    (void)argv;
    int count = 0;
    wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i)
        result.push_back(utf8(fs::path(words[i])));
    LocalFree(words);
#else
    for (int i = 1; i < argc; ++i)
        result.emplace_back(argv[i]);
#endif
    return result;
}

std::string showState()
{
#ifdef _WIN32
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    if (startup.dwFlags & STARTF_USESHOWWINDOW)
        return std::to_string(startup.wShowWindow);
#endif
    return "default";
}

// Written whole under another name first: a test polling for it never reads half of it.
void writeFile(const fs::path& path, const std::string& text)
{
    // Appended to the path itself: its string() on Windows is in the code page, which a folder
    // name beyond Latin does not fit.
    fs::path part = path;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush())
            std::exit(120);
    }
    std::error_code error;
    fs::rename(part, path, error);
    if (error)
        std::exit(121);
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path folder = ownPath(argv[0]).parent_path();
    std::string mark;
    for (const std::string& argument : arguments(argc, argv))
        mark += argument + '\n';
    writeFile(folder / "mark", mark);
    writeFile(folder / "mark.state",
        "folder=" + utf8(fs::current_path()) + "\nshow=" + showState() + '\n');

    std::ifstream then(folder / "then");
    std::string line;
    while (std::getline(then, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string word = line.substr(0, line.find(' '));
        const std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : "";
        if (word == "out") {
            std::fprintf(stdout, "%s\n", rest.c_str());
            std::fflush(stdout);
        } else if (word == "err") {
            std::fprintf(stderr, "%s\n", rest.c_str());
            std::fflush(stderr);
        } else if (word == "sleep") {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(rest.c_str())));
        } else if (word == "exit") {
            return std::atoi(rest.c_str());
        } else if (word == "signal") {
            std::raise(std::atoi(rest.c_str()));
        }
    }
    return 0;
}
