#!/usr/bin/env bash
# Checks textwin as another project adopts it, every consumer built with
# -Wall -Wextra -Wpedantic -Werror:
#
# - a static install (of the given build, default build/dev) and a shared
#   install (the install-shared preset, built here): the licence, README and
#   headers in place; the archives position-independent and defining no
#   global symbol outside win_, scr_, int10_, int16_, int33_, tw_ and textwin:: but the
#   standard library's; the shared libraries with a versioned SONAME and
#   exporting nothing else at all;
# - every installed public header compiled alone as C++20 with
#   -Wold-style-cast -Wconversion besides, and each C header as C11, with
#   gcc and clang;
# - against each install: the examples through the CMake package and
#   through pkg-config with gcc and clang (the C one prints the same screens
#   every way, the C++ one runs behind a pseudo-terminal, is typed into and
#   must print what was typed), a C-only CMake project with gcc and with
#   clang, a C++ project that sets no language standard and defines its own
#   _XOPEN_SOURCE, and which versions the package accepts; none of
#   ncursesw's compile flags in pkg-config's --cflags (plain or --static)
#   or in any consumer's compile commands: the front end passes on its link
#   flags only;
# - the source tree taken in with add_subdirectory, front end off, where
#   pkg-config finds nothing: nothing in that build mentions curses; and
#   with FetchContent from a file:// archive, front end, demo and examples
#   on: that project's `all` builds none of textwin's programs;
# - the install preset built Release with TEXTWIN_WERROR=ON by clang (the
#   shared install is that build by gcc).
#
#   scripts/check_install.sh [build directory, default build/dev]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

build=${1:-build/dev}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

strict="-Wall -Wextra -Wpedantic -Werror"
consumers=$root/tests/consumers

fail() {
    echo "check_install: $*" >&2
    exit 1
}

# quietly LOG COMMAND...: runs the command with its output in LOG, shown
# only when it fails.
quietly() {
    local log=$1
    shift
    if ! "$@" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        fail "failed: $*"
    fi
}

# configure SOURCE BINARY [cmake arguments...]: a consumer project, strict.
configure() {
    local source=$1 binary=$2
    shift 2
    quietly "$binary.log" cmake -S "$source" -B "$binary" -G Ninja \
        -DCMAKE_C_FLAGS="$strict" -DCMAKE_CXX_FLAGS="$strict" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "$@"
    quietly "$binary.log" cmake --build "$binary"
    # The project's own compile commands (a tree it takes in builds apart,
    # under _deps/ or textwin/, with its own private flags).
    grep -E '"command": .* -o CMakeFiles/' "$binary/compile_commands.json" >"$binary.commands" ||
        fail "$source: no compile commands of its own"
    no_curses_flags "$binary.commands"
}

# ncursesw's compile flags (-D_DEFAULT_SOURCE -D_XOPEN_SOURCE=600 on
# Debian), which no consumer may be given.
read -r -a curses_cflags <<<"$(pkg-config --cflags ncursesw)"
[ ${#curses_cflags[@]} -gt 0 ] || fail "pkg-config gives no compile flags for ncursesw to look for"

# no_curses_flags FILE...: none of ncursesw's compile flags in the files,
# which must exist.
no_curses_flags() {
    local flag status
    for flag in "${curses_cflags[@]}"; do
        status=0
        grep -Fwn -e "$flag" -- "$@" >&2 || status=$?
        [ "$status" -ne 0 ] || fail "ncursesw's $flag reaches a consumer: $*"
        [ "$status" -eq 1 ] || fail "cannot read $*"
    done
}

# Runs the typing example on an 80 x 25 pseudo-terminal, waits (with a
# deadline) until it has drawn its help window, types two lines and Esc, and
# looks for them in the screen it prints on leaving.
type_into() {
    local program=$1 keys=$work/keys out=$work/pty.out status=0
    rm -f "$keys" "$out"
    mkfifo "$keys"
    TERM=xterm-256color LC_ALL=C.UTF-8 timeout 20 script -qefc \
        "stty rows 25 cols 80; exec $program" /dev/null <"$keys" >"$out" &
    local pid=$!
    exec 7>"$keys" # held open, so that the program's input does not end
    for _ in $(seq 100); do
        grep -q "Esc ends" "$out" && break
        sleep 0.1
    done
    printf 'Hi\rthere\033' >&7
    wait "$pid" || status=$?
    exec 7>&-
    if [ "$status" -ne 0 ] ||
        ! tr -d '\r' <"$out" | LC_ALL=C.UTF-8 grep -q '^    ║Hi  *║' ||
        ! tr -d '\r' <"$out" | LC_ALL=C.UTF-8 grep -q '^    ║there  *║'; then
        fail "$program: status $status, typed text not on the printed screen"
    fi
}

# The C consumer prints the version it was compiled with and what it read.
run_c_consumer() {
    local program=$1 version=$2 out
    out=$("$program") || fail "$program: status $?: $out"
    case "$out" in
    "textwin $version ($version), mode 3: read \"from C\","*) ;;
    *) fail "$program printed: $out" ;;
    esac
}

# The C++ consumer prints a page; with --terminal, the front end refuses a
# standard input that is not a terminal with status 2.
run_cxx_consumer() {
    local program=$1 status=0
    "$program" >"$work/cxx.out" || fail "$program: status $?: $(cat "$work/cxx.out")"
    "$program" --terminal </dev/null >/dev/null 2>"$work/cxx.err" || status=$?
    if [ "$status" -ne 2 ] || [ ! -s "$work/cxx.err" ]; then
        fail "$program --terminal without a terminal: status $status, not 2 with a message"
    fi
}

# Every defined global symbol of the archives is textwin's (win_, scr_,
# int10_, int16_, int33_, tw_, namespace textwin with its vtables, type
# information, the thunks of classes with two bases, guard variables and
# local statics) or, weak or unique, an instantiation of the standard
# library's templates and inline variables (std::, __gnu_cxx::, placement
# new and delete) that the linker merges with every other copy.
check_archive_symbols() {
    local archive
    local ours='(win_|scr_|int10_|int16_|int33_|tw_|_Z(T[VIS]|GV|Thn[0-9]+_)?Z?N?K?7textwin)'
    local standard='(_Z(GV|T[VIS])?Z?N?[KVRO]*(St|Sa|Sb|Ss|Si|So|Sd|9__gnu_cxx)|_Z(nw|dl|na|da)|DW\.ref\.)'
    for archive in "$@"; do
        nm --defined-only -g "$archive" | awk 'NF == 3 { print $2, $3 }' >"$work/symbols"
        if grep -Ev "^. $ours" "$work/symbols" | grep -Ev "^[WVu] $standard" >"$work/foreign"; then
            c++filt <"$work/foreign" >&2
            fail "$(basename "$archive") defines global symbols outside textwin's names"
        fi
        # Position-independent: the whole archive goes into a shared object.
        quietly "$work/pic.log" cc -shared -o "$work/pic.so" \
            -Wl,--whole-archive "$archive" -Wl,--no-whole-archive
        echo "$(basename "$archive"): position-independent, $(grep -Ec "^. $ours" "$work/symbols") global symbols of textwin's, none foreign"
    done
}

# A shared library: SONAME lib<name>.so.<soversion>, and every exported
# symbol a public one (no textwin::detail, no standard library).
check_shared_symbols() {
    local library soversion=$1
    shift
    for library in "$@"; do
        local name soname
        name=$(basename "$library")
        soname=$(readelf -d "$library" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
        [ "$soname" = "${name%%.so*}.so.$soversion" ] || fail "$name: SONAME '$soname'"
        nm -D --defined-only "$library" | awk '{ print $3 }' >"$work/exports"
        if grep -Ev '^(win_|scr_|int10_|int16_|int33_|tw_|_Z(T[VIS]|GV|Z)?N?K?7textwin)' "$work/exports" \
            >"$work/foreign" || grep -E '7textwin6detail' "$work/exports" >>"$work/foreign"; then
            c++filt <"$work/foreign" >&2
            fail "$name exports symbols outside its public interface"
        fi
        echo "$name: SONAME $soname, exports $(wc -l <"$work/exports") symbols:" \
            "$(grep -c '^win_' "$work/exports" || true) win_," \
            "$(grep -c '^scr_' "$work/exports" || true) scr_," \
            "$(grep -c '^int10_' "$work/exports" || true) int10_," \
            "$(grep -c '^int16_' "$work/exports" || true) int16_," \
            "$(grep -c '^int33_' "$work/exports" || true) int33_," \
            "$(grep -c '^tw_' "$work/exports" || true) tw_," \
            "$(grep -c '^_Z' "$work/exports" || true) textwin::, nothing else"
    done
}

# check_c_exports HEADERS LIBRARY...: every C function and variable the
# public headers declare (static inline ones aside) is exported by one of
# the shared libraries.
check_c_exports() {
    local headers=$1 name missing=()
    shift
    nm -D --defined-only "$@" | awk '{ print $3 }' | sort -u >"$work/all-exports"
    {
        grep -hoE '^[A-Za-z][A-Za-z0-9_ *]*\b(win|scr|int10|tw)_[a-z0-9_]+ *\(' "$headers"/*.h |
            grep -v '^static' | grep -oE '(win|scr|int10|tw)_[a-z0-9_]+'
        grep -hoE '^extern [^(]*\b(win|scr|int10|tw)_[a-z0-9_]+' "$headers"/*.h |
            grep -oE '(win|scr|int10|tw)_[a-z0-9_]+$'
    } | sort -u >"$work/declared"
    while read -r name; do
        grep -qx "$name" "$work/all-exports" || missing+=("$name")
    done <"$work/declared"
    [ ${#missing[@]} -eq 0 ] || fail "declared in the headers, not exported: ${missing[*]}"
    echo "all $(wc -l <"$work/declared") C functions and variables of the headers exported"
}

# check_headers_alone INCLUDE: every public header as the only include of a
# file, compiled as C++20 with -Wold-style-cast -Wconversion besides the
# strict flags, and each C header (no namespace textwin) as C11, with gcc
# and with clang.
check_headers_alone() {
    local include=$1 header name compiler c_headers=() cxx_count=0
    for header in "$include"/textwin/*.h; do
        name=textwin/$(basename "$header")
        # (version.h alone would leave C an empty translation unit.)
        printf '#include <%s>\nint main(void) { return 0; }\n' "$name" >"$work/header.cpp"
        for compiler in g++ clang++; do
            # shellcheck disable=SC2086 # flag lists
            quietly "$work/header.log" "$compiler" -std=c++20 $strict -Wold-style-cast -Wconversion \
                -I"$include" -c "$work/header.cpp" -o "$work/header.o"
        done
        cxx_count=$((cxx_count + 1))
        grep -q 'namespace textwin' "$header" && continue
        cp "$work/header.cpp" "$work/header.c"
        for compiler in gcc clang; do
            # shellcheck disable=SC2086
            quietly "$work/header.log" "$compiler" -std=c11 $strict -I"$include" \
                -c "$work/header.c" -o "$work/header.o"
        done
        c_headers+=("$(basename "$header")")
    done
    echo "each public header alone: $cxx_count as C++20 with -Wold-style-cast -Wconversion," \
        "${#c_headers[@]} as C11 (${c_headers[*]}), gcc and clang"
}

# check_prefix PREFIX static|shared: the installed files and every consumer.
check_prefix() {
    local prefix=$1 kind=$2 out=$work/$2 version major minor
    mkdir -p "$out"
    export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
    version=$(pkg-config --modversion textwin)
    major=${version%%.*}
    minor=${version#*.}
    minor=${minor%%.*}

    local file
    for file in share/doc/textwin/LICENSE share/doc/textwin/README.md include/textwin/version.h \
        include/textwin/int10.h include/textwin/screen.h include/textwin/window.h \
        include/textwin/attributes.h include/textwin/simulated_display.h \
        include/textwin/page_dump.h include/textwin/cp437.h include/textwin/terminal.h; do
        [ -f "$prefix/$file" ] || fail "$kind install: no $file"
    done
    # Every public header that declares functions declares them with default
    # visibility, so that the shared library exports them; a header of
    # constants alone (control_codes.h, video_modes.h) exports nothing.
    for file in "$prefix"/include/textwin/*.h; do
        grep -Ev '^ *return ' "$file" | grep -Eq '^[^=]*[A-Za-z0-9_]\(.*\)( const)?;$' || continue
        grep -q '^#pragma GCC visibility push(default)' "$file" ||
            fail "$(basename "$file"): no '#pragma GCC visibility push(default)'"
    done
    [ "$kind" = shared ] || check_headers_alone "$prefix/include"

    # pkg-config passes on none of ncursesw's compile flags: the front end's
    # are those of the core.
    local cflags
    for cflags in "" --static; do
        # shellcheck disable=SC2086 # an empty option is none
        [ "$(pkg-config --cflags $cflags textwin-terminal)" = "$(pkg-config --cflags $cflags textwin)" ] ||
            fail "pkg-config --cflags ${cflags:+$cflags }textwin-terminal: $(pkg-config --cflags $cflags textwin-terminal)"
    done
    no_curses_flags "$prefix"/lib/pkgconfig/*.pc "$prefix"/lib/cmake/textwin/*.cmake

    if [ "$kind" = shared ]; then
        check_c_exports "$prefix/include/textwin" "$prefix/lib/libtextwin.so" \
            "$prefix/lib/libtextwin_terminal.so"
    fi
    if [ "$kind" = static ]; then
        [ -z "$(find "$prefix/lib" -name '*.so*')" ] || fail "static install with shared libraries"
        check_archive_symbols "$prefix/lib/libtextwin.a" "$prefix/lib/libtextwin_terminal.a"
    else
        [ -z "$(find "$prefix/lib" -name '*.a')" ] || fail "shared install with archives"
        local soversion=$major
        [ "$major" -ne 0 ] || soversion=$major.$minor
        check_shared_symbols "$soversion" "$prefix/lib/libtextwin.so" \
            "$prefix/lib/libtextwin_terminal.so"
    fi

    # The examples through the CMake package.
    configure examples "$out/examples" -DCMAKE_PREFIX_PATH="$prefix"
    "$out/examples/overlapping_windows" | tail -n 13 >"$out/cmake.out"
    type_into "$out/examples/typing_window"

    # And through pkg-config, with gcc and clang; the run path finds a
    # shared library.
    local cc cxx
    for cc in gcc clang; do
        # shellcheck disable=SC2046,SC2086 # flag lists
        "$cc" -std=c11 $strict -o "$out/overlapping_windows-$cc" examples/c/overlapping_windows.c \
            $(pkg-config --cflags --libs textwin) -Wl,-rpath,"$prefix/lib"
        "$out/overlapping_windows-$cc" | tail -n 13 >"$out/pkgconfig-$cc.out"
        cmp "$out/cmake.out" "$out/pkgconfig-$cc.out"
    done
    for cxx in g++ clang++; do
        # shellcheck disable=SC2046,SC2086
        "$cxx" -std=c++20 $strict -o "$out/typing_window-$cxx" examples/cpp/typing_window.cpp \
            $(pkg-config --cflags --libs textwin-terminal) -Wl,-rpath,"$prefix/lib"
        type_into "$out/typing_window-$cxx"
        # The C++ consumer defines its own _XOPEN_SOURCE: the flags must not.
        # shellcheck disable=SC2046,SC2086
        "$cxx" -std=c++20 $strict -DCONSUMER_WITH_TERMINAL -o "$out/cxx_consumer-$cxx" \
            "$consumers/cxx/main.cpp" $(pkg-config --cflags --libs textwin-terminal) \
            -Wl,-rpath,"$prefix/lib"
        run_cxx_consumer "$out/cxx_consumer-$cxx"
    done

    # A C-only CMake project, with gcc and with clang.
    for cc in gcc clang; do
        configure "$consumers/c" "$out/c-$cc" -DCMAKE_C_COMPILER="$cc" -DCMAKE_PREFIX_PATH="$prefix"
        run_c_consumer "$out/c-$cc/c_consumer" "$version"
    done
    # A C++ project that sets no standard, with the front end.
    configure "$consumers/cxx" "$out/cxx" -DCMAKE_PREFIX_PATH="$prefix" -DTEXTWIN_WANT_TERMINAL=ON
    run_cxx_consumer "$out/cxx/cxx_consumer"
    # The optional pixel renderer and PNG pictures, where this install has
    # them: a page drawn, written and read back.
    if [ -f "$prefix/lib/cmake/textwin/textwinPngTargets.cmake" ]; then
        configure "$consumers/pixels" "$out/pixels" -DCMAKE_PREFIX_PATH="$prefix"
        "$out/pixels/pixels_consumer" "$out/pixels/page.png" | grep -qx '720x400' ||
            fail "the pixels consumer did not draw its page"
        echo "$kind install: a page drawn as pixels and written as PNG"
    fi

    if [ "$kind" = shared ]; then
        local program
        for program in "$out/examples/typing_window" "$out/typing_window-clang++" \
            "$out/c-gcc/c_consumer" "$out/cxx/cxx_consumer"; do
            readelf -d "$program" | grep -q "NEEDED.*libtextwin" ||
                fail "$program is not linked to the shared library"
        done
    fi

    # The same major.minor and older patches are accepted; other minors,
    # majors and newer patches refused (before 1.0 a minor release may
    # break the interface).
    local accepted="$major.$minor;$version" refused="$major.$((minor + 1));$((major + 1)).0"
    refused+=";$major.$minor.$((${version##*.} + 1))"
    [ "$minor" -eq 0 ] || refused+=";$major.$((minor - 1))"
    quietly "$out/version.log" cmake -S "$consumers/package_version" -B "$out/version" -G Ninja \
        -DCMAKE_PREFIX_PATH="$prefix" -DTEXTWIN_ACCEPTED="$accepted" -DTEXTWIN_REFUSED="$refused"

    echo "$kind install: examples, C-only and C++ projects built and run through CMake" \
        "and pkg-config, gcc and clang; package $version accepts $accepted, refuses $refused"
}

echo "--- static install of $build"
cmake --install "$build" --prefix "$work/static-prefix" >/dev/null
check_prefix "$work/static-prefix" static

echo "--- shared install (the install-shared preset, Release, warnings as errors)"
quietly "$work/shared-build.log" cmake --preset install-shared -B "$work/shared-build" \
    -DTEXTWIN_WERROR=ON
quietly "$work/shared-build.log" cmake --build "$work/shared-build"
cmake --install "$work/shared-build" --prefix "$work/shared-prefix" >/dev/null
check_prefix "$work/shared-prefix" shared
unset PKG_CONFIG_PATH

echo "--- the source tree in another project"
version=$(sed -n 's/^project(textwin VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
# add_subdirectory, core only, on a machine where pkg-config finds nothing.
mkdir -p "$work/no-pkgconfig"
PKG_CONFIG_LIBDIR=$work/no-pkgconfig PKG_CONFIG_PATH='' \
    configure "$consumers/c" "$work/subdirectory" -DTEXTWIN_FROM=subdirectory \
    -DTEXTWIN_SOURCE_DIR="$root"
run_c_consumer "$work/subdirectory/c_consumer" "$version"
if grep -rli curses "$work/subdirectory" >"$work/curses"; then
    cat "$work/curses" >&2
    fail "add_subdirectory with the front end off: the build mentions curses"
fi
echo "add_subdirectory, front end off: C-only project built and run, no pkg-config, no curses"

# FetchContent from a source archive on the local disc, front end, demo and
# examples on: the project's `all` builds the libraries it links and none of
# textwin's programs, which are there to build by name.
tar -czf "$work/textwin-source.tar.gz" --exclude=./build --exclude=./out --exclude=./.git .
configure "$consumers/cxx" "$work/fetchcontent" -DTEXTWIN_FROM=fetchcontent \
    -DTEXTWIN_URL="file://$work/textwin-source.tar.gz" -DTEXTWIN_WANT_TERMINAL=ON \
    -DTEXTWIN_BUILD_DEMO=ON -DTEXTWIN_BUILD_EXAMPLES=ON
run_cxx_consumer "$work/fetchcontent/cxx_consumer"
taken_in=$work/fetchcontent/_deps/textwin-build
programs() { find "$taken_in" -type f -perm -u+x ! -name '*.so*' | sort; }
if [ -n "$(programs)" ]; then
    programs >&2
    fail "FetchContent: the project's all built textwin's programs"
fi
quietly "$work/fetchcontent.log" cmake --build "$work/fetchcontent" --target textwin-keys
[ "$(programs)" = "$taken_in/terminal/textwin-keys" ] ||
    fail "FetchContent: textwin-keys built by name is not the one program: $(programs)"
echo "FetchContent from file://, front end, demo and examples on: C++ project built and run;" \
    "its all built none of textwin's programs, textwin-keys builds by name"

echo "--- Release with warnings as errors, clang (gcc: the shared install above)"
quietly "$work/clang-release.log" cmake --preset install -B "$work/clang-release" \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTEXTWIN_WERROR=ON
quietly "$work/clang-release.log" cmake --build "$work/clang-release"
echo "install preset, Release, TEXTWIN_WERROR=ON: built by clang and by gcc"

echo "check_install: static and shared installs, add_subdirectory and FetchContent all adopted"
