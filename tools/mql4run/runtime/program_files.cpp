// The file functions and the date conversions of the MQL4 reference, on the
// scripted terminal's sandbox folders.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "runtime/program.h"

namespace mql {

ushort ProgramBase::StringGetCharacter(const string& text, int position) const {
    if (position < 0 || position >= text.length()) return 0;
    return text.units()[static_cast<std::size_t>(position)];
}

datetime ProgramBase::StringToTime(const string& text) const {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0;
    const std::string bytes = text.utf8();
    const int read = std::sscanf(bytes.c_str(), "%d.%d.%d %d:%d", &year, &month, &day, &hour, &minute);
    if (read != 3 && read != 5) return 0;
    // The days of the month's first day, then the rest counted on.
    const int64_t first = parseTime(std::to_string(year) + "." + std::to_string(month) + ".1", "0:0");
    return first + static_cast<int64_t>(day - 1) * 86400 + hour * 3600 + minute * 60;
}

string ProgramBase::TimeToString(datetime value, int mode) const {
    const std::string full = formatTime(value);  // yyyy.mm.dd hh:mi
    std::string text;
    if ((mode & TIME_DATE) != 0) text = full.substr(0, 10);
    if ((mode & (TIME_MINUTES | TIME_SECONDS)) != 0) {
        if (!text.empty()) text += ' ';
        text += full.substr(11, 5);
        if ((mode & TIME_SECONDS) != 0) {
            char seconds[8];
            std::snprintf(seconds, sizeof seconds, ":%02d", static_cast<int>(((value % 60) + 60) % 60));
            text += seconds;
        }
    }
    return string::from_utf8(text);
}

int ProgramBase::FileOpen(const string& name, int flags, short, uint) {
    // docs.mql4.com/files/fileopen: a file of the sandbox only, read here in
    // binary mode (the runner writes none).
    const std::string path = name.utf8();
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/' || path.front() == '\\' ||
        path.find(':') != std::string::npos) {
        return failWith(ERR_WRONG_FILENAME), INVALID_HANDLE;
    }
    if ((flags & FILE_READ) == 0 || (flags & FILE_WRITE) != 0 || (flags & FILE_BIN) == 0) {
        return failWith(ERR_CANNOT_OPEN_FILE), INVALID_HANDLE;
    }
    const std::string& folder = (flags & FILE_COMMON) != 0 ? terminal_.commonFilesFolder : terminal_.filesFolder;
    std::ifstream in(folder + "/" + path, std::ios::binary);
    if (!in) return failWith(ERR_CANNOT_OPEN_FILE), INVALID_HANDLE;
    OpenFile file;
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int handle = nextFileHandle_++;
    files_.emplace(handle, std::move(file));
    return handle;
}

mql_ulong ProgramBase::FileSize(int handle) {
    const auto found = files_.find(handle);
    if (found == files_.end()) return failWith(ERR_INVALID_FILEHANDLE), 0;
    return found->second.bytes.size();
}

uint ProgramBase::FileReadArray(int handle, Array<uchar>& array, int start, int count) {
    // docs.mql4.com/files/filereadarray: `count` elements from `start` (all
    // the array holds from there with WHOLE_ARRAY), enlarging a dynamic
    // array; the number read, 0 on an error.
    const auto found = files_.find(handle);
    if (found == files_.end() || start < 0) return failWith(ERR_INVALID_FILEHANDLE), 0;
    OpenFile& file = found->second;
    const std::size_t left = file.bytes.size() - file.position;
    std::size_t wanted = count <= 0 ? static_cast<std::size_t>(array.size() > start ? array.size() - start : 0)
                                    : static_cast<std::size_t>(count);
    if (wanted > left) wanted = left;
    const int end = start + static_cast<int>(wanted);
    if (end > array.size() && !array.isFixed()) array.resize(end);
    if (end > array.size()) wanted = array.size() > start ? static_cast<std::size_t>(array.size() - start) : 0;
    for (std::size_t i = 0; i < wanted; ++i) {
        array[start + static_cast<int>(i)] = static_cast<uchar>(file.bytes[file.position + i]);
    }
    file.position += wanted;
    return static_cast<uint>(wanted);
}

}  // namespace mql
