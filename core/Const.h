// Const: the tags, object names, setting keys and resource folders the game uses. A resource
// path is a folder joined with a file name by "/" ("Model/Brush" + "/" + "Brush_Star").
// Setting keys are read with Util::GetPConfigByKey; every key that some screen reads must be in
// Config/cfg_pconfig exactly once.
#pragma once

namespace Quillon::Core {

struct Const {
    static constexpr int NORMAL_FRAMERATE = 60;  // target frame rate

    // Object tags and names.
    static constexpr const char* Brush_Tag = "Brush";
    static constexpr const char* Collider_Tag = "Collider";  // a mark that the presses punch
    static constexpr const char* Create_Tag = "Create";      // a mark the second press reacts to
    static constexpr const char* SubtracteeBorder_Tag = "SubtracteeBorder";
    static constexpr const char* Hand_Tag = "hand";
    static constexpr const char* Hinder_Tag = "Hinder";
    static constexpr const char* Reward_Tag = "Reward";
    static constexpr const char* OriginPanel_Name = "OriginPanel";
    static constexpr const char* newCollider_Name = "newCollider_Name";
    static constexpr const char* newClip_Name = "newClip_Name";
    static constexpr const char* plane_tag = "planetag";  // the board plate

    // Setting keys (values are text; a float may be written with an "f" suffix).
    static constexpr const char* KEY_CUBE_TIME = "CubeTime";                // s between dropped pieces
    static constexpr const char* KEY_ADD_COUNT_TIME = "AddCountAnimTime";   // not read
    static constexpr const char* KEY_PACKING_TIMES = "PackingCubeTimes";    // packed pieces per star
    static constexpr const char* KEY_PACKING_ANIM = "PackingAnimTime";      // s between packed pieces
    static constexpr const char* KEY_ADDCOUNTTIME_ANIM = "LevelComAddCountTime";  // s of the count-up
    static constexpr const char* KEY_HINDER_ANIM_TIME_ANIM = "PunchStopTime";    // s stopped by an obstacle
    static constexpr const char* KEY_MIN_CUBE_COUNT = "MinCubeCount";       // least boards, drawn level
    static constexpr const char* KEY_MAX_CUBE_COUNT = "MaxCubeCount";       // most boards, drawn level
    static constexpr const char* KEY_RANDOM_PUNCH_LOCK = "RandomPunchLock"; // not read
    static constexpr const char* KEY_LOCK_PUNCH_LEVELTIMES = "LockPunchLevelTimes";  // levels per unlock
    static constexpr const char* KEY_STAR_COUNT = "StarCount";  // thresholds of a level without a row
    static constexpr const char* KEY_NO_OPERATION_TIME = "NoOperationTime";  // s idle before the hint
    static constexpr const char* KEY_FPS = "ShowFPS";        // the frame-rate overlay; not read
    static constexpr const char* KEY_MOVE_STAGE = "MoveStage";  // "1": click-to-move, drawn levels
    static constexpr const char* KEY_CUBE_BANDS = "CubeBands";  // bands of drawn levels (data/CubeDraw.h)

    // Speed codes; not referenced by name.
    static constexpr int BrushDownSpeed = 1;
    static constexpr int BrushUpSpeed = 2;

    // Resource folders.
    static constexpr const char* PREFAB_ORDER_PATH = "Order";
    static constexpr const char* PREFAB_BRUSH_PATH = "Model/Brush";          // PPunch.model_punch
    static constexpr const char* PREFAB_AOCAO_PATH = "Model/AoCao";          // PPunch.model_groove
    static constexpr const char* PREFAB_HINDER_PATH = "Model/ZhangAiWu";     // the obstacle "ZhangAiWu"
    static constexpr const char* PREFAB_EXHIBITION_PATH = "Model/exhibition";  // PPunch.model_packing
    static constexpr const char* PREFAB_FALL_PATH = "Model/Fall";            // PPunch.model_item
    static constexpr const char* PREFAB_COLLIDER_PATH = "Model/Collider";    // PPunch.model_clip
    static constexpr const char* PREFAB_CLIP_PATH = "Model/Clip";            // the clip "clip4"
    static constexpr const char* PREFAB_STAGE_PATH = "Model/Stage";          // boards "Stage{id}"
    static constexpr const char* PREFAB_HAND_PATH = "Model/Hand";
    static constexpr const char* PREFAB_FLY_PATH = "Model/Item";
    static constexpr const char* SPRITE_STAR = "Textures/UI";                // star images
    static constexpr const char* SPRITE_TOUYING = "Textures/TouYing";        // PPunch.Image_touying
    static constexpr const char* SPRITE_JINDU = "Textures/JinDu";  // Image_clip, Image_Progress(A/B)
    static constexpr const char* SPRITE_CUBE_MATER = "Materials/BanCai";     // PPunch.mater_cube
    static constexpr const char* SPRITE_FALL_MATER = "Materials/DiaoLuo";    // fallen pieces, mater_cube
    static constexpr const char* SPRITE_CHARA_MATER = "Character";           // PPunch.mater_chara
    static constexpr const char* SPRITE_SUTUP = "Textures/SetUp";            // settings buttons
};

}  // namespace Quillon::Core
