/*
 * Writes a store table as text, one line per code, in red, green, blue order. Each red level is
 * copied into a plane while the store is held and formatted afterwards, so the slow work of
 * formatting and writing does not block the store. The text is collected in a buffer and goes to a
 * temporary file that takes the final name only after it has been written and closed. Failures
 * come back as false with a message in the error argument.
 */
#include "lut3d/ColorDatabaseExport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <system_error>
#include <vector>

#include "lut3d/FileHandle.h"
#include "platform/Paths.h"

namespace tintor {

namespace {

// 1 January 2001 00:00:00 UTC in seconds since 1 January 1970.
constexpr std::chrono::seconds kReferenceDateOffset{978307200};
// Bytes written to the file at a time.
constexpr std::size_t kFlushBytes = std::size_t{1} << 20;
constexpr int kFractionDigits = 6;

void appendInteger(std::string& out, std::int32_t value) {
    // The longest value, -2147483648, needs 11 characters.
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// As printf's "%f" of the float.
void appendFixed(std::string& out, float value) {
    const double widened = value;
    // The largest float has 39 digits before the point; with sign, point and six decimals that
    // makes 47 characters.
    char text[64];
    if (std::isfinite(widened)) {
        const auto [end, fault] =
            std::to_chars(text, text + sizeof text, widened, std::chars_format::fixed, kFractionDigits);
        if (fault == std::errc()) {
            out.append(text, end);
            return;
        }
    }
    // Reached for infinities and NaN, which have no fixed notation. snprintf returns the length it
    // would have needed, so the length is capped at what the buffer holds.
    const int length = std::snprintf(text, sizeof text, "%f", widened);
    if (length > 0) out.append(text, static_cast<std::size_t>(std::min<int>(length, sizeof text - 1)));
}

void appendCodes(std::string& out, std::int32_t r, std::int32_t g, std::int32_t b) {
    appendInteger(out, r);
    out += ",\t";
    appendInteger(out, g);
    out += ",\t";
    appendInteger(out, b);
}

void appendLine(std::string& out, std::int32_t r, std::int32_t g, std::int32_t b, const C_XYZ& xyz) {
    appendCodes(out, r, g, b);
    out += ",\t";
    appendFixed(out, xyz.fX);
    out += ",\t";
    appendFixed(out, xyz.fY);
    out += ",\t";
    appendFixed(out, xyz.fZ);
    // Lines end in a carriage return alone, without a line feed.
    out += '\r';
}

void appendLine(std::string& out, std::int32_t r, std::int32_t g, std::int32_t b, const S_RGB& code) {
    appendCodes(out, r, g, b);
    out += ",\t";
    appendCodes(out, code.nR, code.nG, code.nB);
    out += '\r';
}

// Both ends of a range are clamped. As ends are exclusive, 256 is allowed and the loops still
// produce only codes 0 to 255.
std::int32_t held(std::int32_t value) { return std::clamp(value, 0, 256); }

// Writes the header and, per red level, the lines of the table's values
// (read, inserting zero for absent codes, with the store held).
template <class Value, class TableOf>
bool writeExportFile(CCubeLUT& store, const std::filesystem::path& file, const ExportRange& range,
                     std::string_view header, TableOf tableOf, std::string& error) {
    std::error_code failure;
    // The error code is not looked at here: if the folder is missing, opening the file below fails
    // and is reported.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), failure);
    std::filesystem::path temporary = file;
    temporary += ".part";
    // Opened in binary mode, so the bytes are written just as they were formatted.
    FileHandle out(std::fopen(temporary.c_str(), "wb"));
    if (!out) {
        error = temporary.string() + ": cannot be created";
        return false;
    }
    std::string text(header);
    bool written = true;
    const auto flush = [&] {
        // After a failed write nothing more is written, but the buffer is still emptied so that it
        // does not grow.
        written = written && std::fwrite(text.data(), 1, text.size(), out.get()) == text.size();
        text.clear();
    };
    // A reversed range counts as empty: 10 to 5 gives 0, where a negative count would turn into a
    // huge size in the vector below.
    const std::int32_t gCount = std::max(0, held(range.gEnd) - held(range.gBegin));
    const std::int32_t bCount = std::max(0, held(range.bEnd) - held(range.bBegin));
    std::vector<Value> plane(static_cast<std::size_t>(gCount) * static_cast<std::size_t>(bCount));
    for (std::int32_t r = held(range.rBegin); r < held(range.rEnd) && written; ++r) {
        store.modifying([&](CodeTable<C_XYZ>& colorDB, CodeTable<S_RGB>& target) {
            auto& table = tableOf(colorDB, target);
            std::size_t next = 0;
            for (std::int32_t g = held(range.gBegin); g < held(range.gEnd); ++g) {
                for (std::int32_t b = held(range.bBegin); b < held(range.bEnd); ++b) {
                    // Reading inserts: a code that was absent is present with zero afterwards, so
                    // an export of the whole table leaves every code present, provided storage
                    // could be had.
                    plane[next++] = table.getInserting(cubeCode(r, g, b));
                }
            }
        });
        // The loops must run in the same order as the ones that filled the plane, because entries
        // are matched by position only.
        std::size_t next = 0;
        for (std::int32_t g = held(range.gBegin); g < held(range.gEnd); ++g) {
            for (std::int32_t b = held(range.bBegin); b < held(range.bEnd); ++b) {
                appendLine(text, r, g, b, plane[next++]);
                if (text.size() >= kFlushBytes) flush();
            }
        }
    }
    // Writes what is left below the flush size; for an empty range this is the header alone.
    flush();
    // Closing writes out the C library's remaining buffer, so a full disk may show only here. The
    // handle gives up the file first, so that it is not closed twice.
    const bool closed = std::fclose(out.release()) == 0;
    if (!written || !closed) {
        std::filesystem::remove(temporary, failure);
        error = temporary.string() + ": cannot be written";
        return false;
    }
    std::filesystem::rename(temporary, file, failure);
    if (failure) {
        std::filesystem::remove(temporary, failure);
        error = file.string() + ": cannot be replaced: " + failure.message();
        return false;
    }
    return true;
}

template <class Value, class TableOf>
bool writeExport(CCubeLUT& store, const std::filesystem::path& file, const ExportRange& range, std::string_view header,
                 TableOf tableOf, std::string& error) {
    try {
        // Exceptions, such as a failed allocation of the plane, become an ordinary false result
        // with a message.
        return writeExportFile<Value>(store, file, range, header, tableOf, error);
    } catch (const std::exception& fault) {
        error = file.string() + ": " + fault.what();
        return false;
    }
}

}  // namespace

std::filesystem::path desktopFolder() {
    if (const char* folder = std::getenv("XDG_DESKTOP_DIR"); folder != nullptr) {
        const std::filesystem::path path(folder);
        // A relative or unset folder falls through to Desktop under the home folder.
        if (path.is_absolute()) return path;
    }
    return platform::paths::home() / "Desktop";
}

std::filesystem::path exportFilePath(const std::filesystem::path& folder, std::string_view prefix,
                                     std::chrono::system_clock::time_point now) {
    // Whole seconds since the start of 2001: a system time of 978307260 gives 60. Two exports with
    // the same prefix in one second share a name, and the later one replaces the earlier.
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()) - kReferenceDateOffset;
    return folder / (std::string(prefix) + std::to_string(seconds.count()) + ".txt");
}

bool writeColorDBExport(CCubeLUT& store, const std::filesystem::path& file, const ExportRange& range,
                        std::string& error) {
    return writeExport<C_XYZ>(
        store, file, range, kColorDBExportHeader,
        [](CodeTable<C_XYZ>& colorDB, CodeTable<S_RGB>&) -> CodeTable<C_XYZ>& { return colorDB; }, error);
}

bool writeTargetLutExport(CCubeLUT& store, const std::filesystem::path& file, const ExportRange& range,
                          std::string& error) {
    return writeExport<S_RGB>(
        store, file, range, kTargetLutExportHeader,
        [](CodeTable<C_XYZ>&, CodeTable<S_RGB>& target) -> CodeTable<S_RGB>& { return target; }, error);
}

}  // namespace tintor
