#pragma once
// A process-wide list of named textures, created on first use. Each entry owns its name
// and its texture; deleting an entry destroys both.

class VtGraphicTexture2D;
template <typename T>
class VtLinkedListTemplateP;

struct TAG_VtTextureRegistry_Entry {
    char* name;
    VtGraphicTexture2D* texture;
};

class VtTextureRegistry {
public:
    static VtTextureRegistry* GetInstance();

    // Removes and destroys the entry; an entry that is not in the list is left alone.
    void Delete(TAG_VtTextureRegistry_Entry* entry);

private:
    VtTextureRegistry();

    VtLinkedListTemplateP<TAG_VtTextureRegistry_Entry>* m_list;
};
