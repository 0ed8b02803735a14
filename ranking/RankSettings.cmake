# Build settings of the ranking client, included by this folder's CMakeLists.
# The default connection password is a build setting, never written in the
# source: give it with -DORUNARANK_DEFAULT_PASSWORD=<18 ASCII characters>, or
# one is made at random once per build folder.
set(rank_password_alphabet "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789")
if(NOT ORUNARANK_DEFAULT_PASSWORD)
  string(RANDOM LENGTH 18 ALPHABET ${rank_password_alphabet} rank_generated_password)
  set(ORUNARANK_DEFAULT_PASSWORD ${rank_generated_password} CACHE STRING
      "Default password of the ranking server connection (ORUNARANK_PASSWORD overrides it at run time)")
endif()
if(NOT ORUNARANK_DEFAULT_PASSWORD MATCHES "^[!-~]+$" OR ORUNARANK_DEFAULT_PASSWORD MATCHES "[\"\\]")
  message(FATAL_ERROR "ORUNARANK_DEFAULT_PASSWORD must be printable ASCII without spaces, quotes or backslashes")
endif()
set_property(SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/RankSettings.cpp APPEND PROPERTY COMPILE_DEFINITIONS
             "ORUNARANK_DEFAULT_PASSWORD=\"${ORUNARANK_DEFAULT_PASSWORD}\"")
