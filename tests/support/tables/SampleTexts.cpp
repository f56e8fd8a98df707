/*
 * Builds a language's text table as an ordered list of keys and texts. Words() picks the
 * language's words, Of() extends their named texts with numbered families such as the server
 * messages, and Table() puts the start-up texts before that and the skill descriptions after it.
 * Texts written by hand win over derived ones, because the family helpers skip a key that is
 * already listed. EnglishOnlyWords() compares two finished tables to find English words the other
 * language does not use.
 */
#include "tests/support/tables/SampleTexts.h"

#include "tests/support/tables/MinimumGameData.h"
#include "tests/support/tables/SampleGameData.h"
#include "tests/support/tables/SampleTextsFrench.h"
#include "tests/support/tables/SampleTextsGerman.h"
#include "tests/support/tables/SampleTextsItalian.h"

#include <cctype>
#include <cstdio>

namespace testsupport {

namespace {

// An end, not a count: Of() runs through the codes 1 to 130.
constexpr int kServerMessages = 131;
// Units 0 to 11, each with a derived credit and join notice. The texts desc_army_0 to desc_army_11
// in kNamed are written by hand for the same range, so a further unit needs its own text there.
constexpr int kSampleArmies = 12;
// Keys get_pet_0 to get_pet_19, which all name the one sample pet.
constexpr int kSamplePets = 20;
// Keys ir_info_0 to ir_info_10.
constexpr int kItemInfoTexts = 11;
// Keys odm_00 to odm_20, padded to two digits.
constexpr int kMissionKinds = 21;
// Numbered from 1, unlike the item and mission families: local_push_string1 to
// local_push_string10.
constexpr int kLocalPushTexts = 10;
// The reminders: the first 8 hours after they are set, then every 24 hours, 3 in all.
constexpr const char* kLocalPushSettings = "8.24.3";
// Skill ids 0 to 10. Table() reads this many descriptions from the words of whichever language is
// asked for, so each list needs at least 11 entries.
constexpr int kSkills = 11;

using Texts = SampleTexts::Texts;

// clang-format off
const Texts kNamed = {
    // Start screen, accounts and sign-up.
    {"title_menu_play_error", "The game cannot start now. Please try again."},
    {"notiece_empty", "There are no notices."},
    {"login_error_1", "Enter a valid e-mail address."},
    {"login_error_2", "Enter your password."},
    {"login_error_3", "The e-mail or the password is wrong."},
    {"login_error_4", "This account cannot log in."},
    {"login_error_5", "Log-in failed. Please try again."},
    {"login_join_complete", "Sign-up complete."},
    {"login_create_new_export", "A new account was created."},
    {"login_create_success", "Your account is ready."},
    {"signup_error_1", "Enter a valid e-mail address."},
    {"signup_error_2", "Passwords need 6 to 16 letters or digits."},
    {"signup_error_3", "The passwords do not match."},
    {"signup_error_4", "This e-mail is already in use."},
    {"signup_recommand", "1 vs 1, invitations and rankings need an account: sign up."},
    {"create_nickname_length", "A nickname has 2 to 12 characters."},
    {"nicknameisnull", "Enter a nickname."},
    {"fb_login_complete", "Signed in."},
    {"fb_signin", "Sign in"},
    {"sns_valid", "Signed in."},
    {"game_name", "Glimmerfolk"},
    {"facebook_image_link", "https://127.0.0.1/glimmerfolk.png"},
    {"facebook_link_url_ios", "https://127.0.0.1/glimmerfolk"},
    {"app_update_msg", "A new version is available. Please update."},
    {"data_load_fail", "The data could not be loaded."},
    {"network_delay", "The network is slow. Please wait."},
    // Options.
    {"login", "Log in with an account?"},
    {"logout", "Log out?"},
    // The version follows these at once; the table's reader drops a trailing space, not a
    // non-breaking one.
    {"current_version", "Current version\u00a0"},
    {"new_version", "Latest version\u00a0"},
    // Lobby, shops and pets.
    {"open_shop", "Open the shop"},
    {"shop_lottery_open", "The lucky draw opens once the first three stages are cleared."},
    {"buy_not_leaf", "Not enough leaves. Visit the shop?"},
    {"buy_not_blue", "Not enough blue. Visit the shop?"},
    {"not_enough_soul", "Not enough souls. Visit the shop?"},
    {"petshop_not_enough_blue", "Not enough blue."},
    {"petshop_not_enough_leaf", "Not enough leaves."},
    {"petmix_lv_fail", "Pets must reach level %d to be combined."},
    {"petmix_off", "Combine: off"},
    {"petmix_on", "Combine: on"},
    {"petmix_cant", "These pets cannot be combined."},
    {"petmix_have", "Owned"},
    {"petmix_have2", "Owned. Combine: off"},
    {"bls_purchase_successed", "Purchase complete."},
    {"lure_window_close", "Close"},
    {"purchase_coin_fail", "The payment failed."},
    {"purchase_start", "%s\r\n%s %d + %s %d\r\n%s: %d. %s\r\n"},
    {"purchase_start_soul", "Price: %d %s"},
    {"purchase_start_cayenne", "Price: %s %d"},
    {"purchase_start_coin_cayenne", "coins"},
    {"purchase_start_blue_leaf", "Price: %s%s"},
    {"purchase_start_coin", "$"},
    {"bls_result", "Total"},
    {"bls_price", "Buy now?"},
    {"bls_leaf_purchase", "Buy leaves"},
    {"bls_leaf_result_1", "Leaves"},
    {"bls_leaf_result_2", "Bonus leaves"},
    {"bls_blue_purchase", "Buy blue"},
    {"bls_blue_result_1", "Blue"},
    {"bls_blue_result_2", "Bonus blue"},
    {"bls_soul_purchase", "Buy souls"},
    {"bls_soul_result_1", "Souls"},
    {"bls_soul_result_2", "Bonus souls"},
    {"shop_contents_present_result", "The present was sent."},
    {"shop_contents_item_enchant", "Upgrade"},
    {"shop_bag_full", "Your bag is full."},
    {"ls_lottery_spin_error1", "Not enough tickets."},
    {"ls_item_normal", "Normal"},
    {"ls_item_magic", "Magic"},
    {"ls_item_rare", "Rare"},
    {"ls_item_upgrade", "Upgrade"},
    {"ls_lottery_item_leaf", "leaves"},
    {"ls_lottery_item_blue", "blue"},
    {"ls_lottery_item_soul", "souls"},
    // Equipment and items.
    {"auto_equip_text", "Auto equip"},
    {"auto_sell_text", "Auto sell"},
    {"auto_equip", "The best items are equipped."},
    {"auto_equip_failed", "Nothing better to equip."},
    {"item_equip_failed", "This item cannot be equipped."},
    {"sell_3lv", "Sell the items of level 3 and below?"},
    {"item_sell_equip_failed", "Equipped items cannot be sold."},
    {"not_sell", "This item cannot be sold."},
    {"slot_buy_not_blue", "Not enough blue to open the slot."},
    {"slot_buy_not_leaf", "Not enough leaves to open the slot."},
    {"buy_item_option_change_not_leaf", "Not enough leaves to change the option."},
    {"buy_item_option_change_not_blue", "Not enough blue to change the option."},
    {"dont_need_slot", "This slot is already open."},
    {"push_item_once", "Put the item in your bag?"},
    {"push_item_all", "Put all items in your bag?"},
    {"itemunselect", "Choose an item first."},
    {"gameresult_not_enough_itemdeck", "Your item deck is full."},
    {"gameresult_not_enough_iteminventory", "Your inventory is full."},
    // Deck, stage map and battle.
    {"deck_select_skill", "Choose a skill"},
    {"deck_select_army", "Choose a unit"},
    // What each sample unit does, by its name's order.
    {"desc_army_0", "Holds the front with sword and shield."},
    {"desc_army_1", "Shoots arrows from behind the line."},
    {"desc_army_2", "A sturdy wall that stops the enemy."},
    {"desc_army_3", "Strikes past the unit in front."},
    {"desc_army_4", "Casts fire on the enemies ahead."},
    {"desc_army_5", "A stone giant, slow and hard to break."},
    {"desc_army_6", "An armoured rider who charges in."},
    {"desc_army_7", "Swings a heavy axe at close range."},
    {"desc_army_8", "Throws stones from a distance."},
    {"desc_army_9", "Breaks the enemy line with a long lance."},
    {"desc_army_10", "Heals the units around him."},
    {"desc_army_11", "Hunts from afar with a long bow."},
    {"notusedsupport", "No helper chosen."},
    {"hardmode_open", "Hard mode of world %d is open!"},
    {"chaosmode_open", "Chaos mode of world %d is open!"},
    {"hardmode_explain", "Win three stars on every stage of the world to open hard mode."},
    {"chaosmode_explain", "Win three stars on every hard stage of the world to open chaos mode."},
    {"use_soul_error", "Not enough souls to play."},
    {"game_hero_alive", "Revive your hero?"},
    {"game_hero_alive_now", "Your hero is back!"},
    {"revival_lulu", "Revive your hero for %d blue?"},
    {"pet_revival", "Revive your pet for %d blue?"},
    {"letgo_friends", "Your friend joins the battle!"},
    {"clear_time_over", "Clear within %d min %d s for %d star."},
    {"cantpause", "You cannot pause now."},
    {"skill_level", "Skill level"},
    {"skill_value", "Uses: %d"},
    {"evolution_complete", "Awakening complete!"},
    {"evolution_effect", "Level cap %d -> %d"},
    {"evolution_effect_sec", "HP +%d%%, attack +%d%%, level cap %d -> %d"},
    {"evolution_effect_res", "HP +%d%%, attack +%d%%, level cap %d -> %d"},
    {"evolution_retry", "Awakening failed. Try again?"},
    {"result_reward_get", "%s: %s"},
    {"result_reward_item_get", "You got %s.\r\n"},
    {"itemget_level", "Level %d\r\n"},
    {"review_reward_msg", "Review the game for a reward."},
    {"odm_desc", "Finish today's missions for a reward."},
    // Co-op.
    {"server_connect", "Connecting to the server..."},
    {"sng_world_stage_normal", "Normal %d-%d"},
    {"sng_world_stage_hell", "Hard %d-%d"},
    {"sng_world_stage_death", "Chaos %d-%d"},
    {"today_sng_connect", "Played together today"},
    {"sng_connect", "Play together"},
    {"add_max_friends", "Your friend list is full."},
    {"Friends_with_game_alert", "Invite friends to play together."},
    {"sng_result_notice", "Co-op results"},
    {"sng_facebook_request", "Ask a friend to join"},
    {"sng_add_friends_request", "Add friends to play together."},
    // Social hub, rankings and 1 vs 1.
    {"randomfriends_no_report", "No new players to recommend."},
    {"defensemode_open_condition", "Clear stage 4 of world 1 to open defence mode."},
    {"disablebattle", "Battles are not available now."},
    {"vstabnotice", "Challenge your friends to 1 vs 1 battles."},
    {"empty_score", "No score yet."},
    {"friends_nothing", "No friends yet."},
    {"post_proc_success", "Received."},
    {"soulrecvenable", "Receive souls: on"},
    {"soulrecvdisable", "Receive souls: off"},
    {"social_text_00", "Friends"},
    {"social_text_02", "Take every present"},
    {"social_text_04", "Play"},
    {"social_text_05", "Invite"},
    {"social_text_05_ios", "Invite"},
    {"social_text_07", "Help from a friend"},
    {"social_text_09", "No presents waiting"},
    {"social_text_10", "Invite friends"},
    {"social_text_19", "Share your result"},
    {"social_text_21", "Send a soul to %s?"},
    {"social_text_22", "Send leaves to %s?"},
    {"social_text_23", "Send blue to %s?"},
    {"social_text_27", "Friend request sent."},
    {"social_msg_invite", "Invite %s to the game?"},
    {"social_msg_invite_ios", "Invite %s?"},
    {"social_msg_invite_success", "%s was invited. Reward received!"},
    {"social_msg_invite_success_ios", "%s was invited."},
    {"social_msg_soulpresent", "A soul was sent to %s."},
    {"popupsocial_01", "Accept the challenge from %s?"},
    {"popupsocial_02", "%d friends invited: %d leaves received."},
    {"popupsocial_03", "%d friends invited: %d blue received."},
    {"popupsocial_04", "%d friends invited: the pet %s joins you."},
    {"popupsocial_05", "Last week's rank: %d"},
    {"popmsg_0001", "Remind %s of your battle?"},
    {"popmsg_0002", "Give up the battle with %s?"},
    {"popmsg_0003", "Challenge %s to a battle?"},
    {"optout_message", "You will no longer receive messages."},
    {"hurryup_message", "Come back and play!"},
    {"change_defencegrade", "Your defence grade changed."},
    {"defence_grade", "Grade"},
    {"cant_defence_skip", "Defence cannot be skipped now."},
    {"defence_skip_warning", "Skip to step %d? Skipped steps give no reward."},
    {"ranking", "Rank %d"},
    {"ranking_grade", "Rank %d (top %d%%)"},
    {"person", "%d players"},
    {"ranking_winback", "Stage %d-%d: %s took first place!"},
    {"get_weekrank", "Last week's reward: %s x %d"},
    {"get_not_weekrank", "No reward last week."},
    {"get_leaf_weekrank", "leaves"},
    {"get_blue_weekrank", "blue"},
    {"get_soul_weekrank", "souls"},
    {"1vs1_reward_count", "%s x %d"},
    {"1vs1_reward_message", "Win %d battles to earn %s x %d."},
    // Server messages with their own words; the other numbers share one text.
    {"serv_msg_002", "Not enough currency."},
    {"serv_msg_008", "The revival failed."},
    {"serv_msg_009", "Thank you for your review! %d leaves received."},
    {"serv_msg_015", "The purchase was cancelled."},
    {"serv_msg_016", "The purchase could not be completed."},
    {"serv_msg_070", "The item could not be stored."},
    {"serv_msg_119", "You do not own this item."},
    {"serv_msg_120", "This item has no property."},
    {"serv_msg_122", "This item cannot be upgraded."},
    {"login_ended", "Your log-in has ended."},
};
// clang-format on

std::string Numbered(const char* format, int number)
{
    // The format must hold exactly one int conversion, which also sets the padding:
    // "serv_msg_%03d" with 7 gives serv_msg_007. The longest keys built here, such as
    // credit_army_desc_11, have 19 characters. A key of more than 63 would be cut by snprintf, and
    // cut keys could then coincide.
    char key[64];
    std::snprintf(key, sizeof key, format, number);
    return key;
}

bool Listed(const Texts& texts, const std::string& key)
{
    // A plain scan, since the list keeps its order and has no index by key. Keys must match
    // exactly, letter case included.
    for (const auto& entry : texts) {
        if (entry.first == key)
            return true;
    }
    return false;
}

// Adds count texts numbered from first on, leaving out keys that already have a text. With the
// English words, serv_msg_002 keeps "Not enough currency.", while serv_msg_003 gets "The server
// could not do this. Code 3": the number is padded in the key but not in the text.
void AddFamily(Texts* texts, const char* keyFormat, int count, int first, const std::string& words)
{
    for (int number = first; number < first + count; ++number) {
        const std::string key = Numbered(keyFormat, number);
        if (!Listed(*texts, key))
            texts->emplace_back(key, words + " " + std::to_string(number));
    }
}

// The name of army unit n in the language (the tables' own where the language names none).
std::string ArmyName(const SampleTextWords& words, int army)
{
    // The size is tested before the element is read, so a short or empty list leads to the table's
    // name, as does an empty entry. A negative number is not checked; the callers count up from 0.
    const bool named = army < static_cast<int>(words.characterNames.size()) && !words.characterNames[army].empty();
    return named ? words.characterNames[army] : MinimumGameData::ArmyName(army);
}

// "get_army_<n>" and "get_pet_<n>": the sentence, then the name of army unit n or of the sample pet.
void AddJoinNotices(Texts* texts, const SampleTextWords& words)
{
    // The English words list no unit names, so their notices read "A new unit joins your army:"
    // followed by the name from MinimumGameData.
    for (int army = 0; army < kSampleArmies; ++army) {
        const std::string key = Numbered("get_army_%d", army);
        if (!Listed(*texts, key))
            texts->emplace_back(key, words.armyJoins + " " + ArmyName(words, army));
    }
    // Every number gets the same sentence. Where the words leave the pet's name empty, as in
    // English, MinimumGameData::kPetName stands in.
    for (int pet = 0; pet < kSamplePets; ++pet) {
        const std::string key = Numbered("get_pet_%d", pet);
        if (!Listed(*texts, key))
            texts->emplace_back(key, words.petJoins + " " +
                                         (words.pet.name.empty() ? MinimumGameData::kPetName : words.pet.name));
    }
}

// "credit_army_desc_<n>": the credits name army unit n in the language, in a font that draws every letter.
void AddArmyCredits(Texts* texts, const SampleTextWords& words)
{
    // The name stands alone, found by the same lookup as in the join notices, so both show a unit
    // under one name.
    for (int army = 0; army < kSampleArmies; ++army) {
        const std::string key = Numbered("credit_army_desc_%d", army);
        if (!Listed(*texts, key))
            texts->emplace_back(key, ArmyName(words, army));
    }
}

// Runs of three or more ASCII letters, lower-cased.
std::set<std::string> LowerCaseWords(const Texts& texts)
{
    // Shorter runs are dropped, so two-letter words and the letters of conversions such as %d and
    // %s do not count.
    constexpr size_t kShortest = 3;
    std::set<std::string> words;
    for (const auto& entry : texts) {
        std::string word;
        // The added space ends the last run; without it a word that closes the text would be lost.
        // "Log-in failed" gives "log" and "failed", and "in" is too short.
        for (const char c : entry.second + " ") {
            // The cast is needed because std::isalpha is undefined for negative values other than
            // EOF, and bytes of accented letters are negative where char is signed. In the default
            // C locale such bytes are not letters, so they split a word: "gefährlich" in UTF-8
            // gives "gef" and "hrlich".
            if (std::isalpha(static_cast<unsigned char>(c))) {
                word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                continue;
            }
            if (word.size() >= kShortest)
                words.insert(word);
            word.clear();
        }
    }
    return words;
}

// The names and texts "language.xml" gives the sample tables' records.
Texts RecordTexts(const SampleTextWords& words)
{
    // The keys are mere labels and may repeat, as LowerCaseWords() reads only the texts. An empty
    // name or text adds no word.
    Texts texts = {{"pet", words.pet.name}, {"pet", words.pet.text}};
    for (const SampleTextWords::NameAndText& achievement : words.achievements) {
        texts.emplace_back("achievement", achievement.name);
        texts.emplace_back("achievement", achievement.text);
    }
    // Pointers, so that the three lists are not copied.
    for (const auto* names : {&words.characterNames, &words.itemNames, &words.skillNames})
        for (const std::string& name : *names)
            texts.emplace_back("name", name);
    for (const std::vector<std::string>& prefixes : words.itemPrefixes)
        for (const std::string& prefix : prefixes)
            texts.emplace_back("prefix", prefix);
    return texts;
}

// Leaves the achievements, the unit, item and skill names and the pet empty. Other code tests for
// that: ArmyName() and AddJoinNotices() fall back to the tables' names, and language.xml gets no
// such rows for English. Filling these members in would change both.
SampleTextWords EnglishWords()
{
    SampleTextWords words;
    words.startup = SampleGameData::StartupTexts();
    // kNamed is filled during static initialisation, so this function must not run from a static
    // initialiser in another source file, where the list could still be empty.
    words.named = kNamed;
    words.serverMessage = "The server could not do this. Code";
    words.armyJoins = "A new unit joins your army:";
    words.petJoins = "A new pet joins you:";
    words.itemInfo = "Item of kind";
    words.missionDone = "Daily mission done:";
    words.pushReminder = "Your camp misses you. Reminder";
    // The position is the skill's id, so the order matters: entry 4, "Heals the hero.", becomes
    // skill_desc_4.
    words.skillDescriptions = {"Fifty arrows rain on the enemies ahead.",
                               "The ground ahead burns the enemies on it.",
                               "A storm sweeps over the enemies ahead.",
                               "A great stone falls on the enemies ahead.",
                               "Heals the hero.",
                               "Your units ahead take less damage for a while.",
                               "Your units ahead strike harder for a while.",
                               "Heals your units standing in its circle.",
                               "Your units ahead move faster for a while.",
                               "Every unit of yours shakes off what holds it.",
                               "Ice shards hurt and slow the enemies ahead."};
    words.tips = {"Tap a unit's card to send it into battle.", "Souls refill over time: come back later to play again.",
                  "Upgrade your items in the shop to grow stronger.", "Friends can lend you their hero in battle."};
    words.openingCaptions = {"Long ago, the valley glowed.", "Then the lights went out."};
    words.lotteryGuide = {"The lottery! Each spin wins a prize from the cards.",
                          "A spin costs leaf: the price stands under the cards.",
                          "The number on each card tells how many are left.",
                          "Grab the knob on the right and pull the lever down!",
                          "The prize is yours: see your currency bar or your bag.",
                          "Pull again whenever you have leaf. Good luck!"};
    // Each entry gives world, stage, portrait, side and text, so {0, 4, 3, 1, ...} is a line for
    // world 0, stage 4, with portrait 3 on the right. Entries of one stage stand together in the
    // order of their dialogue, and nothing here sorts them.
    words.story = {
        {0, 0, 1, 1, "Well fought! That was your first battle."},
        {0, 0, 0, 0, "The goblins stole the valley's lights. We will take them back."},
        {0, 2, 2, 0, "A goblin camp waits for us by the river."},
        {0, 2, 0, 1, "Summon the army. We cross at once!"},
        {0, 4, 3, 1, "Who dares to enter the goblin woods?"},
        {0, 4, 0, 0, "The Glimmerfolk! Give back our lights!"},
        {0, 4, 3, 1, "My winged beasts will fly over your army and strike your camp!"},
        {0, 4, 0, 0, "If ENEMY BEHIND shows, we walk back, and ARROW strikes them in the air."},
        {0, 6, 2, 0, "Every beast of the next camp flies, over the army to our camp."},
        {0, 6, 1, 1, "Walk back when ENEMY BEHIND shows, and tap ARROW: it hits them in the air."},
        {1, 0, 0, 0, "The lights of the valley are fading."},
        {1, 0, 1, 1, "Then we will bring them back, one camp at a time."},
        {1, 2, 2, 0, "Goblins guard the old road."},
        {1, 2, 0, 1, "Ready the army. We march at dawn!"},
        {1, 3, 3, 1, "So you are the Glimmerfolk. Turn back!"},
        {1, 3, 0, 0, "Never. The valley will glow again."},
    };
    // Helmet, armour, sword, boots, ring: by option row, from the weakest tier to the best.
    words.itemPrefixes = {
        {"Strong", "Strong", "Powerful", "Powerful", "Mighty", "Mighty"},
        {"Keen", "Keen", "Intense", "Intense", "", ""},
        {"", "Swift", "", "Stunning", "", "Piercing"},
        {"", "Edged", "", "Sharp", "", "Deadly"},
        {"Sturdy", "Sturdy", "Solid", "Solid", "Hard", "Hard"},
        {"Firm", "Firm", "", "", "Staunch", "Staunch"},
        {"", "Nimble", "", "Handy", "", "Flawless"},
        {"", "Skilful", "", "Deft", "", "Crafted"},
        {"Fine", "Fine", "Splendid", "Splendid", "Noble", "Noble"},
        {"Resolute", "Resolute", "Stubborn", "Stubborn", "Unyielding", "Unyielding"},
        {"", "Wise", "", "Wild", "", "Lucid"},
        {"", "Clever", "", "Shrewd", "", "Sage"},
        {"Stiff", "Stiff", "Firm", "Firm", "Taut", "Taut"},
        {"Vigorous", "Vigorous", "Brawny", "Brawny", "Fiery", "Fiery"},
        {"", "Lively", "", "Merry", "", "Cheerful"},
        {"", "Neat", "", "Fitted", "", "Laced"},
        {"Skilled", "Skilled", "Expert", "Expert", "Veteran", "Veteran"},
        {"Healthy", "Healthy", "", "", "Triumphant", "Triumphant"},
        {"", "Lucky", "", "Fortunate", "", "Blessed"},
        {"", "Favoured", "", "Mighty", "", "Auspicious"},
    };
    return words;
}

} // namespace

SampleTexts::Texts SampleTexts::Of(const SampleTextWords& words)
{
    // The named texts must go in first, because the helpers below skip the keys they find here.
    // This is how a language gives a single number its own wording.
    Texts texts = words.named;
    // serv_msg_000 and serv_msg_101 are start-up texts.
    for (int code = 1; code < kServerMessages; ++code) {
        // Listed() searches only the texts gathered here, not words.startup, so 101 has to be left
        // out by hand; otherwise Table() would hold its key twice. Starting the loop at 1 does the
        // same for 000. Each call adds at most one text, as count is 1 and first is the code.
        if (code != 101)
            AddFamily(&texts, "serv_msg_%03d", 1, code, words.serverMessage);
    }
    // The order of these calls is the order of the texts in the table. Their key families do not
    // overlap, so none of them suppresses another's texts.
    AddArmyCredits(&texts, words);
    AddJoinNotices(&texts, words);
    AddFamily(&texts, "ir_info_%d", kItemInfoTexts, 0, words.itemInfo);
    AddFamily(&texts, "odm_%02d", kMissionKinds, 0, words.missionDone);
    AddFamily(&texts, "local_push_string%d", kLocalPushTexts, 1, words.pushReminder);
    // A setting, not wording, so it is the same in every language. It is added without a Listed()
    // test, so a language's named texts must not hold this key.
    texts.emplace_back("local_push_data1", kLocalPushSettings);
    return texts;
}

SampleTexts::Texts SampleTexts::English()
{
    // Lacks the start-up texts and the skill descriptions, which Table("en") adds.
    return Of(EnglishWords());
}

SampleTexts::Texts SampleTexts::Table(const std::string& language)
{
    const SampleTextWords words = Words(language);
    // Keys are not compared across the three parts of the table, so a text belongs in just one of
    // them.
    Texts table = words.startup;
    // The loop keeps the temporary list from Of() alive to its end, so the strings can be moved
    // out of it and need no copy.
    for (auto& text : Of(words))
        table.push_back(std::move(text));
    // at() throws std::out_of_range when a language has too few descriptions, so a forgotten one
    // stops the table from being built and does not pass as an empty text. Entries beyond kSkills
    // are ignored.
    for (int skill = 0; skill < kSkills; ++skill)
        table.emplace_back("skill_desc_" + std::to_string(skill),
                           words.skillDescriptions.at(static_cast<size_t>(skill)));
    return table;
}

SampleTextWords SampleTexts::Words(const std::string& language)
{
    // Codes are compared exactly. Any code but these three gets the English words, including an
    // unknown or empty one.
    if (language == "fr")
        return SampleTextsFrench::Words();
    if (language == "de")
        return SampleTextsGerman::Words();
    if (language == "it")
        return SampleTextsItalian::Words();
    return EnglishWords();
}

const std::vector<std::string>& SampleTexts::LanguageCodes()
{
    // Wider than OfferedLanguages(): kr, jp and tw have no branch in Words(), so their tables hold
    // the English texts. The list is built on the first call and the reference stays valid until
    // the program ends.
    static const std::vector<std::string> codes = {"en", "kr", "jp", "tw", "fr", "de", "it"};
    return codes;
}

// Gives the words of the English table that the language uses nowhere. A word such as "camp" is
// left out if the other language writes it too, so a result is not just a shared spelling. For
// "en", and for codes that fall back to English, the set is empty.
std::set<std::string> SampleTexts::EnglishOnlyWords(const std::string& language)
{
    std::set<std::string> theirs = LowerCaseWords(Table(language));
    // A word may occur in the language's record names and not in its text table. Without this step
    // it would count as English only.
    theirs.merge(LowerCaseWords(RecordTexts(Words(language))));
    std::set<std::string> englishOnly;
    // The English side is the text table alone; record names enter it only where a text quotes
    // them, as the unit credits do.
    for (const std::string& word : LowerCaseWords(Table("en"))) {
        if (theirs.count(word) == 0)
            englishOnly.insert(word);
    }
    return englishOnly;
}

const std::vector<std::string>& SampleTexts::OfferedLanguages()
{
    // language.xml gets rows for each code listed here. A new code also needs its branch in
    // Words(), or its rows would carry the English item prefixes and no names.
    static const std::vector<std::string> codes = {"en", "fr", "de", "it"};
    return codes;
}

} // namespace testsupport
