#pragma once
// The addresses the sign-in engine needs from the configuration: it starts only when every one is listed.

inline constexpr const char* kCVSignAddressKeys[] = {
    "signup_url",
    "login_url",
    "signin_url",
    "channel_signin_url",
    "find_login_id_url",
    "find_password_url",
    "modify_password_url",
    "mobile_confirm_url",
    "nation_list_url",
    "mobile_auth_url",
    "login_result_url",
    "login_complete_url",
    "modify_id_url",
    "modify_id_complete_url",
    "modify_password_complete_url",
    "modify_phone_number_url",
    "modify_phone_number_complete_url",
    "set_profile_url",
    "set_profile_complete_url",
    "policy_url",
    "stipulation_url",
};
