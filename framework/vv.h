// The framework's umbrella header: every vv_ function and VV class the game uses.
#pragma once

// Layout gate, design size, screen metrics, files and the resource list.
#include "framework/util/FileFunctions.h"
#include "framework/util/Gate.h"
#include "framework/util/GateDesignSize.h"
#include "framework/util/GateResourceList.h"
#include "framework/util/GateSheets.h"
#include "framework/util/ScreenMetrics.h"

// Tile maps.
#include "framework/util/TileMapHelpers.h"

// Text encodings, strings, platform functions, diagnostics.
#include "framework/util/ClassDataGetter.h"
#include "framework/util/DebugHints.h"
#include "framework/util/DebugSwitches.h"
#include "framework/util/Log.h"
#include "framework/util/MsgBox.h"
#include "framework/util/OsServices.h"
#include "framework/util/ScanLine.h"
#include "framework/util/StepTimers.h"
#include "framework/util/StringUtils.h"
#include "framework/util/TestAssert.h"
#include "framework/util/TextEncoding.h"

// INI configuration, font styles and the audio player.
#include "framework/core/FontStyle.h"
#include "framework/core/IniCache.h"
#include "framework/core/IniParser.h"
#include "framework/core/IniValues.h"
#include "framework/core/Purchase.h"
#include "framework/core/Startup.h"
#include "framework/core/VVPlayer.h"

// Random numbers, storage and codecs.
#include "framework/core/Base64.h"
#include "framework/core/Checksum.h"
#include "framework/core/Cipher.h"
#include "framework/core/CodecSettings.h"
#include "framework/core/Compression.h"
#include "framework/core/DataStore.h"
#include "framework/core/IntrusivePtr.h"
#include "framework/core/NetCodec.h"
#include "framework/core/VVHttpClient.h"
#include "framework/core/RandFunctions.h"
#include "framework/core/VVRand.h"

// Framework version.
#include "framework/core/Version.h"

// Scenes, scene stack, loading scene, clipping and action helpers.
#include "framework/scene/SceneFunctions.h"
#include "framework/scene/ScheduleActionOnce.h"
#include "framework/scene/VVExtraAction.h"
#include "framework/scene/VVLayer.h"
#include "framework/scene/VVLayerRect.h"
#include "framework/scene/VVLoading.h"
#include "framework/scene/VVPageView.h"
#include "framework/scene/VVScene.h"
#include "framework/scene/VVScissorBox.h"
#include "framework/scene/VVScrollView.h"
#include "framework/scene/VVSequence.h"
#include "framework/scene/VVSpawn.h"

// Sprite, label and button widgets, the touchable mixin and touch hand-over.
#include "framework/scene/EventOwner.h"
#include "framework/scene/VVLabel.h"
#include "framework/scene/VVMenu.h"
#include "framework/scene/VVMenuItem.h"
#include "framework/scene/VVMenuScrollHost.h"
#include "framework/scene/VVSprite.h"
#include "framework/scene/VVTouchable.h"

// Effect nodes: particles, frame-by-frame armatures, spine skeletons and the hue shader.
#include "framework/scene/VVArmature.h"
#include "framework/scene/VVArmatureData.h"
#include "framework/scene/VVArmatureInfo.h"
#include "framework/scene/VVParticle.h"
#include "framework/scene/VVShader.h"
#include "framework/scene/VVShaderHueState.h"
#include "framework/scene/VVSpine.h"
#include "framework/scene/VVSpineData.h"
