#include "fx/sople.h"

std::array<std::shared_ptr<TSopel>, SOPLE_COUNT> sople = {
    std::make_shared<TSopel>(), std::make_shared<TSopel>(), std::make_shared<TSopel>(), std::make_shared<TSopel>(),
    std::make_shared<TSopel>(), std::make_shared<TSopel>(), std::make_shared<TSopel>()};

void TSopel::draw(float, float) {}
void loadSopleCatalog() {}
