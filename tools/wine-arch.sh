#!/bin/sh
# Prints the architecture the tests run as: i686, or x86_64 where this machine's kernel
# cannot run 32-bit programs and so not 32-bit Wine.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then echo i686; else echo x86_64; fi
