// The initializations of the four service units, in their load order.
#pragma once

void registerWSCTe();
void registerWSMDFe();
void registerWSNFe();
void registerWSCargas();
