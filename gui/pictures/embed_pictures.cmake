# Writes OUTPUT, a C++ source with the bytes of each of FILES ("|" between them) and the table that
# findPicture searches. Run by the build with cmake -P.
string(REPLACE "|" ";" files "${FILES}")
# CMake's regular expressions have no counted repetition.
string(REPEAT "0x..," 16 sixteen_bytes)
set(arrays "")
set(rows "")
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME_WE)
  get_filename_component(extension "${file}" LAST_EXT)
  string(TOLOWER "${extension}" extension)
  if(extension STREQUAL ".bmp")
    set(kind Bitmap)
  elseif(extension STREQUAL ".jpg")
    set(kind Jpeg)
  else()
    message(FATAL_ERROR "${file}: not a .bmp or .jpg picture")
  endif()
  file(READ "${file}" hex HEX)
  string(LENGTH "${hex}" digits)
  math(EXPR size "${digits} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(${sixteen_bytes})" "\\1\n    " bytes "${bytes}")
  string(APPEND arrays "const unsigned char k_${name}[${size}] = {\n    ${bytes}\n};\n\n")
  string(APPEND rows "    {\"${name}\", k_${name}, ${size}, PictureKind::${kind}},\n")
endforeach()

file(WRITE "${OUTPUT}" "// Generated from gui/pictures/images by embed_pictures.cmake; do not edit.
#include \"pictures.h\"

namespace pictures {
namespace {

${arrays}}  // namespace

extern const Picture kPictures[] = {
${rows}};
extern const size_t kPictureCount = sizeof(kPictures) / sizeof(kPictures[0]);

}  // namespace pictures
")
