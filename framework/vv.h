// The framework's umbrella header: every vv_ function and VV class the game uses.
#pragma once

// Text encodings, strings, platform functions, diagnostics.
#include "framework/util/DebugHints.h"
#include "framework/util/DebugSwitches.h"
#include "framework/util/Log.h"
#include "framework/util/MsgBox.h"
#include "framework/util/OsServices.h"
#include "framework/util/StepTimers.h"
#include "framework/util/StringUtils.h"
#include "framework/util/TestAssert.h"
#include "framework/util/TextEncoding.h"

// Random numbers, storage and codecs.
#include "framework/core/Base64.h"
#include "framework/core/Checksum.h"
#include "framework/core/Cipher.h"
#include "framework/core/CodecSettings.h"
#include "framework/core/Compression.h"
#include "framework/core/DataStore.h"
#include "framework/core/IntrusivePtr.h"
#include "framework/core/RandFunctions.h"
#include "framework/core/VVRand.h"

// Framework version.
#include "framework/core/Version.h"

// Scenes, scene stack, loading scene, clipping and action helpers.
#include "framework/scene/SceneFunctions.h"
#include "framework/scene/ScheduleActionOnce.h"
#include "framework/scene/VVExtraAction.h"
#include "framework/scene/VVLayerRect.h"
#include "framework/scene/VVLoading.h"
#include "framework/scene/VVScene.h"
#include "framework/scene/VVScissorBox.h"
#include "framework/scene/VVSequence.h"
#include "framework/scene/VVSpawn.h"
