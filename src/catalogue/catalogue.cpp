#include "catalogue/catalogue.h"

std::vector<ShopItem> BuildBackgroundRows() {
    struct Row {
        const char* file;
        int price;
        bool animated;
        const char* name;
    };
    static const Row rows[] = {
        {"default.png", 0, false, "Varsayilan"},
        {"ap1.gif", 100, true, "Yıldızlı Gece"},
        {"ap2.png", 200, false, "Gün Batımı Sahili"},
        {"ap3.png", 350, false, "Çam Ormanı"},
        {"ap4.png", 431, false, "Karlı Dağlar"},
        {"ap5.png", 500, false, "Lale Bahçesi"},
        {"ap6.png", 900, false, "Kapadokya Balonları"},
        {"ap7.png", 640, false, "Boğaz Köprüsü"},
        {"ap8.png", 700, false, "Çöl Vahası"},
        {"ap9.png", 1200, false, "Mavi Lagün"},
        {"ap10.png", 1100, false, "Sonbahar Yolu"},
        {"ap11.png", 3500, false, "Kuzey Işıkları"},
        {"ap12.png", 960, false, "Kiraz Çiçekleri"},
        {"ap13.png", 4300, false, "Ay Işığında Göl"},
        {"ap14.gif", 5100, true, "Yağmurlu Şehir"},
        {"ap15.gif", 5529, true, "Okyanus Dalgaları"},
        {"ap16.png", 6200, false, "Volkan Adası"},
        {"ap17.png", 5146, false, "Buzul Mağarası"},
        {"ap18.png", 3256, false, "Ayçiçeği Tarlası"},
        {"ap19.gif", 12500, true, "Kayan Yıldızlar"},
        {"ap20.png", 900367, false, "R4M"},
        {"ap21.png", 200400, false, "Altın Saray"},
        {"ap22.png", 19000, false, "Neon Şehir"},
        {"ap23.png", 5556, false, "Mercan Resifi"},
        {"ap24.gif", 8200, true, "Şelale"},
        {"ap25.png", 1500, false, "Varsayilan V2"},
        {"ap26.gif", 25000, true, "Uzay Yolculuğu"},
        {"ap27.gif", 11000, true, "Kamp Ateşi"},
        {"ap28.png", 15000, false, "Bulutların Üstü"},
        {"ap29.png", 20000, false, "Gökkuşağı Vadisi"},
        {"ap30.png", 70000, false, "Galaksi"},
    };
    std::vector<ShopItem> out;
    out.reserve(std::size(rows));
    for (const Row& r : rows) {
        ShopItem item{r.name, r.file, r.price, false, r.animated, ShopKind::Background};
        out.push_back(item);
    }
    out[0].owned = true;
    return out;
}

std::vector<ShopItem> BuildSongRows() {
    struct Row {
        const char* file;
        int price;
        const char* name;
    };
    static const Row rows[] = {
        {"background.mp3", 0, "Varsayilan Muzik"},
        {"bg.mp3", 1700, "Deniz Yıldızı - Sabah Esintisi"},
        {"bg1.mp3", 3200, "Kuzey Ekspresi - Gece Treni"},
        {"bg2.mp3", 4300, "Mavi Kedi - Tıkla Tıkla"},
        {"bg3.mp3", 3250, "Ela Kaya - Pazar Sabahı"},
        {"bg4.mp3", 60740, "Kristal Orkestra - Elmas Vals"},
        {"bg5.mp3", 865, "Lodos - Küçük Adımlar"},
        {"bg6.mp3", 991, "Piksel Kardeşler - Sekiz Bit Aşk"},
        {"bg7.mp3", 16284, "Bora Tan - Kayan Yıldız"},
        {"bg8.mp3", 1500, "Çınar Grubu - Eski Sokak"},
        {"bg9.mp3", 2800, "Selin Ay - Bulut Dansı"},
        {"bg10.mp3", 3500, "Ritim Makinesi - Turbo"},
        {"bg11.mp3", 5200, "Yeşil Vadi - Yayla Yolu"},
        {"bg12.mp3", 6500, "Gökhan Işık - Neon Gece"},
        {"bg13.mp3", 8000, "Aras Ekibi - Madenci Marşı"},
        {"bg14.mp3", 12000, "Zeynep Su - Yağmur Sonrası"},
        {"bg15.mp3", 15000, "Sonsuz Döngü - Final"},
    };
    std::vector<ShopItem> out;
    out.reserve(std::size(rows));
    for (const Row& r : rows) {
        ShopItem item{r.name, r.file, r.price, false, false, ShopKind::Song};
        out.push_back(item);
    }
    out[0].owned = true;
    return out;
}

std::vector<ShopItem> BuildShopItems() {
    std::vector<ShopItem> items = BuildBackgroundRows();
    std::vector<ShopItem> songs = BuildSongRows();
    items.insert(items.end(), songs.begin(), songs.end());
    return items;
}

std::vector<MultiplierItem> BuildMultipliers() {
    return {
        {"2 dk 2x", 400, 120, 0, 2},      {"5 dk 2x", 800, 300, 0, 2},
        {"10 dk 2x", 1600, 600, 0, 2},    {"30 dk 2x", 4800, 1800, 0, 2},
        {"1 saat 2x", 9600, 3600, 0, 2},  {"2 dk 3x", 800, 120, 0, 3},
        {"5 dk 3x", 1600, 300, 0, 3},     {"10 dk 3x", 4800, 600, 0, 3},
        {"30 dk 3x", 9600, 1800, 0, 3},   {"1 saat 3x", 19200, 3600, 0, 3},
        {"2 dk 4x", 4800, 120, 0, 4},     {"5 dk 4x", 9600, 300, 0, 4},
        {"10 dk 4x", 19200, 600, 0, 4},   {"30 dk 4x", 38400, 1800, 0, 4},
        {"1 saat 4x", 76800, 3600, 0, 4},
    };
}

std::vector<MinerItem> BuildMiners() {
    return {
        {"Tahta Madenci", 2000, 0.2f, false},
        {"Gumus Madenci", 5000, 0.5f, false},
        {"Demir Madenci", 10000, 1.0f, false},
        {"Elmas Madenci", 20000, 2.0f, false},
        {"Zumrut Madenci", 30000, 3.0f, false},
        {"Argon Madenci", 40000, 4.0f, false},
        {"Kripton Madenci", 50000, 5.0f, false},
        {"Titanyum Madenci", 60000, 6.0f, false},
        {"Plazma Madenci", 100000, 10.0f, false},
        {"Kuantum Madenci", 200000, 20.0f, false},
        {"Karanlik Madde Madenci", 300000, 30.0f, false},
        {"Eninekium Madenci", 500000, 50.0f, false},
    };
}

std::vector<ClickEffectItem> BuildClickEffects() {
    return {
        {"Tiklama Efekti Atesli", "te.png", 200000, false},
        {"Tiklama Efekti Karanlik Madde Dumani", "te1.png", 800000, false},
    };
}

std::vector<JumpscareResource> BuildJumpscareResources() {
    return {{"jk.png", false},  {"jk1.png", false}, {"jk2.gif", true}, {"jk3.png", false},
            {"jk4.png", false}, {"jk5.png", false}, {"jk6.png", false}};
}

std::vector<std::string> BuildJumpscareSoundFiles() {
    return {"jk.mp3"};
}

int FindShopItem(const std::vector<ShopItem>& items, const std::string& fileName) {
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].fileName == fileName) return static_cast<int>(i);
    }
    return -1;
}

bool IsCatalogueSong(const std::vector<ShopItem>& items, const std::string& fileName) {
    int i = FindShopItem(items, fileName);
    return i >= 0 && items[i].kind == ShopKind::Song;
}
