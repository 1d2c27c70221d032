# cmake -DIN=<file> -DOUT=<file.gz> -P GzipFile.cmake: OUT is IN compressed
# with gzip (as man and Debian want manual pages installed).
file(ARCHIVE_CREATE OUTPUT ${OUT} PATHS ${IN} FORMAT raw COMPRESSION GZip)
