// PNG writing through libpng, row by row.
#include "engine/render/png_strip_writer.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <system_error>
#include <vector>

namespace dm::detail {
namespace {

// Streams a picture into a PNG file while holding only one band of pixels. WritePngInStrips opens
// a side file and allocates the band, and WriteRows fills it from the source again and again,
// handing the rows to libpng. A libpng error leaves its text in this struct and jumps back into
// WriteRows, which cleans up and returns false. The caller then closes the file and either renames
// it into place or removes it.
struct PngFailure {
  std::string message;
};

// libpng requires that an error handler does not return, so this jumps to the setjmp in WriteRows
// once the message is stored.
void OnPngError(png_structp png, png_const_charp message) {
  static_cast<PngFailure*>(png_get_error_ptr(png))->message = message ? message : "libpng failed";
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The libpng part on its own: it long-jumps out on error, so nothing here owns anything
// that needs a destructor.
bool WriteRows(std::FILE* file, int width, int height, int strip, const PngRowSource& source,
               std::uint8_t* band, PngFailure& failure) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
  if (!png) {
    failure.message = "libpng could not start";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 when first called and 1 when OnPngError jumps back, so this one branch cleans
  // up after a missing info struct and after any later error.
  if (!info || setjmp(png_jmpbuf(png))) {
    if (failure.message.empty()) failure.message = "libpng could not start";
    png_destroy_write_struct(&png, info ? &info : nullptr);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t row = static_cast<size_t>(width) * 4;
  for (int first = 0; first < height; first += strip) {
    // The last band may be shorter: height 10 in strips of 4 gives 4, 4 and 2 rows.
    const int rows = std::min(strip, height - first);
    source(first, rows, band);
    for (int r = 0; r < rows; ++r) png_write_row(png, band + r * row);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePngInStrips(const std::filesystem::path& path, int width, int height, int strip,
                      const PngRowSource& source, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (width <= 0 || height <= 0 || strip <= 0) return fail("there is no picture");
  // Written beside the target and renamed when whole, so a failed write leaves no cut-short
  // picture and never touches what PATH held before.
  std::filesystem::path aside = path;
  aside += ".part";
  std::FILE* file = std::fopen(aside.string().c_str(), "wb");
  if (!file) return fail("the file cannot be created");
  // Owned here and not in WriteRows, where a long jump would skip its destructor. Capped by the
  // height, so 10 rows of 100 pixels take 4000 bytes even with a strip of 64.
  std::vector<std::uint8_t> band(static_cast<size_t>(width) * 4 * std::min(strip, height));
  PngFailure failure;
  bool ok = WriteRows(file, width, height, std::min(strip, height), source, band.data(), failure);
  // Closing flushes buffered bytes, so a write error may first show here. It runs whether or not
  // the rows succeeded, and an earlier message is kept.
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    failure.message = "the file could not be finished (is the disk full?)";
  }
  std::error_code ec;
  if (ok) {
    std::filesystem::rename(aside, path, ec);
    if (ec) {
      ok = false;
      failure.message = "the finished file could not be renamed into place: " + ec.message();
    }
  }
  if (!ok) {
    // The result of the removal is ignored, so the caller still gets the first reason.
    std::filesystem::remove(aside, ec);
    return fail(failure.message);
  }
  return true;
}

}  // namespace dm::detail
