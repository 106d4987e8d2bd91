# Writes a C++ source that holds a file's bytes: cmake -DINPUT=f -DOUTPUT=f.cpp -DNAME=kName -P EmbedFile.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}"
  "#include <cstddef>\nextern const unsigned char ${NAME}Data[];\nextern const std::size_t ${NAME}Size;\n"
  "alignas(16) const unsigned char ${NAME}Data[] = {${bytes}};\nconst std::size_t ${NAME}Size = ${size};\n")
