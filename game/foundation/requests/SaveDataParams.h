#pragma once
// The parameters of the "save_data.php" upload: the player's values, owned army and skill
// slots, pets, pending items and pending battle results, each list its decimal values
// joined by "." (present even when empty). The own social id text travels as "email".

class RequestParams;

class SaveDataParams {
  public:
    // False, with nothing added, when there is no own social user.
    static bool Build(RequestParams* params);

  private:
    static void AppendValues(RequestParams* params);
    static void AppendSlots(RequestParams* params);
    static void AppendPets(RequestParams* params);
    static void AppendItemFields(RequestParams* params);
    static void AppendResultFields(RequestParams* params);
};
