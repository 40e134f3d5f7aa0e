# Audio tests: tone files made at build time with sox and lame, played on the
# silent output or SDL's dummy and disk drivers (no sound card, no display).
find_program(RYN_SOX sox REQUIRED)
find_program(RYN_LAME lame REQUIRED)
set(RYN_AUDIO_FIXTURES ${CMAKE_CURRENT_BINARY_DIR}/audio_fixtures)
file(MAKE_DIRECTORY ${RYN_AUDIO_FIXTURES})
file(WRITE ${RYN_AUDIO_FIXTURES}/notasound.wav "This text is not a sound.\n")

# -D: no dither, so every file is the same on every build.
set(RYN_AUDIO_FIXTURE_FILES
    ${RYN_AUDIO_FIXTURES}/tone1k.wav ${RYN_AUDIO_FIXTURES}/tone1k.mp3
    ${RYN_AUDIO_FIXTURES}/tone1k.ogg ${RYN_AUDIO_FIXTURES}/tone1k.flac
    ${RYN_AUDIO_FIXTURES}/blip.wav ${RYN_AUDIO_FIXTURES}/fullscale1500.wav
    ${RYN_AUDIO_FIXTURES}/left1k_right3k.wav
    ${RYN_AUDIO_FIXTURES}/long8.wav ${RYN_AUDIO_FIXTURES}/long8.mp3
    ${RYN_AUDIO_FIXTURES}/long8.flac ${RYN_AUDIO_FIXTURES}/long60.flac
    ${RYN_AUDIO_FIXTURES}/silence3h.flac)
add_custom_command(
    OUTPUT ${RYN_AUDIO_FIXTURE_FILES}
    COMMAND ${RYN_SOX} -D -n -r 44100 -c 1 -b 16 tone1k.wav synth 0.5 sine 1000 vol 0.5
    COMMAND ${RYN_LAME} --quiet tone1k.wav tone1k.mp3
    COMMAND ${RYN_SOX} -D tone1k.wav tone1k.ogg
    COMMAND ${RYN_SOX} -D tone1k.wav tone1k.flac
    COMMAND ${RYN_SOX} -D -n -r 48000 -c 1 -b 16 blip.wav synth 0.1 sine 1000 vol 0.5
    COMMAND ${RYN_SOX} -D -n -r 48000 -c 1 -b 24 fullscale1500.wav synth 0.5 sine 1500
    COMMAND ${RYN_SOX} -D -n -r 48000 -c 2 -b 16 left1k_right3k.wav
            synth 0.5 sine 1000 sine 3000 vol 0.5
    # Longer than the 5 s from which sounds stream.
    COMMAND ${RYN_SOX} -D -n -r 44100 -c 1 -b 16 long8.wav synth 8 sine 440 vol 0.5
    COMMAND ${RYN_LAME} --quiet long8.wav long8.mp3
    COMMAND ${RYN_SOX} -D -n -r 44100 -c 2 -b 16 long8.flac synth 8 sine 440 sine 660 vol 0.5
    COMMAND ${RYN_SOX} -D -n -r 44100 -c 2 -b 16 long60.flac synth 60 sine 440 sine 660 vol 0.5
    # Three hours of silence in 270 KB; the tests take its length out of the header.
    COMMAND ${RYN_SOX} -D -n -r 8000 -c 1 -b 16 silence3h.flac synth 10800 sine 440 vol 0
    WORKING_DIRECTORY ${RYN_AUDIO_FIXTURES}
    COMMENT "Tone files for the audio tests"
    VERBATIM)
add_custom_target(ryncore_audio_fixtures DEPENDS ${RYN_AUDIO_FIXTURE_FILES})

ryn_add_gtest(ryncore_audio_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynaudio_test.cpp
    LIBS RynCore)
target_compile_definitions(ryncore_audio_tests PRIVATE
                           RYN_AUDIO_FIXTURES="${RYN_AUDIO_FIXTURES}")
add_dependencies(ryncore_audio_tests ryncore_audio_fixtures)

# Streamed sounds: the same fixtures, in a program of their own.
ryn_add_gtest(ryncore_audiostream_tests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/rynaudiostream_test.cpp
    LIBS RynCore)
target_compile_definitions(ryncore_audiostream_tests PRIVATE
                           RYN_AUDIO_FIXTURES="${RYN_AUDIO_FIXTURES}")
add_dependencies(ryncore_audiostream_tests ryncore_audio_fixtures)
