# The game's sources, one list for the native build and the Windows build
# check: everything but the entry point and the sources whose names depend on
# the language edition (paths relative to game/).
set(game_core_sources
  audio/CEvent.cpp
  audio/CThread.cpp
  audio/CThreadProcessStep.cpp
  audio/OpenALManager.cpp
  audio/OpenALMusic.cpp
  audio/OpenALSoundBank.cpp
  audio/Sound.cpp
  audio/SoundDevice.cpp
  data/File.cpp
  data/FilePAK.cpp
  data/GetToken.cpp
  modes/BestTimeFile.cpp
  modes/BestTimeFileWrite.cpp
  modes/DrawSteps.cpp
  modes/Interface.cpp
  modes/KnifeMgr.cpp
  modes/Mireva.cpp
  modes/Oruna.cpp
  modes/PlayMode.cpp
  modes/RankMode.cpp
  modes/RankModeDraw.cpp
  modes/RankModeOnline.cpp
  modes/SceneMgr.cpp
  modes/ScriptTimeline.cpp
  modes/Stage.cpp
  modes/TitleMode.cpp
  render/Light.cpp
  render/Log.cpp
  render/Material.cpp
  render/MathUtil.cpp
  render/MemCommon.cpp
  render/MemLinker.cpp
  render/Mesh.cpp
  render/RenderDevice.cpp
  render/TexMember.cpp
  render/TexMgr.cpp
  render/TextDC.cpp
  shell/CMiniDump.cpp
  shell/GameGlobals.cpp
  shell/GameMgr.cpp)
set(game_edition_sources modes/SceneTexturesEdition.cpp)
set(game_entry_source shell/WinMain.cpp)
