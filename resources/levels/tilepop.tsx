<?xml version="1.0" encoding="UTF-8"?>
<!-- The tile set of the level files: one tile per layer kind and per colour. "Type" is what the game
     reads (preset, countdown and wall tiles); "Kind" names the tile for tools/assets/levels.py and "Art"
     the game picture its image is drawn from (tools/assets/levels_tiles.py builds tilepop_tiles.png).
     Put each tile in its own layer: back in "MapBackLayer", square in "ColourSquareLayer", step in
     "ColourStepLayer", wall in "ColourWallLayer", toyN in "ToyOneLayer".."ToyFourLayer", and so on.
     The image is one row of exactly 29 tiles, so Tiled offers no blank slot without properties. -->
<tileset version="1.10" tiledversion="1.10.2" name="tilepop" tilewidth="80" tileheight="80" tilecount="29" columns="29">
 <image source="tilepop_tiles.png" width="2320" height="80"/>
 <tile id="0">
  <properties>
   <property name="Art" value="p9-01.png"/>
   <property name="Kind" value="back"/>
  </properties>
 </tile>
 <tile id="1">
  <properties>
   <property name="Art" value="p10-01.png"/>
   <property name="Kind" value="square"/>
   <property name="Type" value="YellowSquareTag"/>
  </properties>
 </tile>
 <tile id="2">
  <properties>
   <property name="Art" value="p10-02.png"/>
   <property name="Kind" value="square"/>
   <property name="Type" value="FuchsiaSquareTag"/>
  </properties>
 </tile>
 <tile id="3">
  <properties>
   <property name="Art" value="p10-03.png"/>
   <property name="Kind" value="square"/>
   <property name="Type" value="RedSquareTag"/>
  </properties>
 </tile>
 <tile id="4">
  <properties>
   <property name="Art" value="p10-04.png"/>
   <property name="Kind" value="square"/>
   <property name="Type" value="BludeSquareTag"/>
  </properties>
 </tile>
 <tile id="5">
  <properties>
   <property name="Art" value="p10-05.png"/>
   <property name="Kind" value="square"/>
   <property name="Type" value="GreenSquareTag"/>
  </properties>
 </tile>
 <tile id="6">
  <properties>
   <property name="Art" value="p10-06.png"/>
   <property name="Kind" value="square"/>
   <property name="Type" value="NavySquareTag"/>
  </properties>
 </tile>
 <tile id="7">
  <properties>
   <property name="Art" value="p11-01.png"/>
   <property name="Kind" value="wall"/>
   <property name="Type" value="YellowWallTag"/>
  </properties>
 </tile>
 <tile id="8">
  <properties>
   <property name="Art" value="p11-02.png"/>
   <property name="Kind" value="wall"/>
   <property name="Type" value="FuchsiaWallTag"/>
  </properties>
 </tile>
 <tile id="9">
  <properties>
   <property name="Art" value="p11-03.png"/>
   <property name="Kind" value="wall"/>
   <property name="Type" value="RedWallTag"/>
  </properties>
 </tile>
 <tile id="10">
  <properties>
   <property name="Art" value="p11-04.png"/>
   <property name="Kind" value="wall"/>
   <property name="Type" value="BludeWallTag"/>
  </properties>
 </tile>
 <tile id="11">
  <properties>
   <property name="Art" value="p11-05.png"/>
   <property name="Kind" value="wall"/>
   <property name="Type" value="GreenWallTag"/>
  </properties>
 </tile>
 <tile id="12">
  <properties>
   <property name="Art" value="p11-06.png"/>
   <property name="Kind" value="wall"/>
   <property name="Type" value="NavyWallTag"/>
  </properties>
 </tile>
 <tile id="13">
  <properties>
   <property name="Art" value="p11-01-01.png"/>
   <property name="Kind" value="step"/>
   <property name="Type" value="YellowSquareTag"/>
  </properties>
 </tile>
 <tile id="14">
  <properties>
   <property name="Art" value="p11-02-01.png"/>
   <property name="Kind" value="step"/>
   <property name="Type" value="FuchsiaSquareTag"/>
  </properties>
 </tile>
 <tile id="15">
  <properties>
   <property name="Art" value="p11-03-01.png"/>
   <property name="Kind" value="step"/>
   <property name="Type" value="RedSquareTag"/>
  </properties>
 </tile>
 <tile id="16">
  <properties>
   <property name="Art" value="p11-04-01.png"/>
   <property name="Kind" value="step"/>
   <property name="Type" value="BludeSquareTag"/>
  </properties>
 </tile>
 <tile id="17">
  <properties>
   <property name="Art" value="p11-05-01.png"/>
   <property name="Kind" value="step"/>
   <property name="Type" value="GreenSquareTag"/>
  </properties>
 </tile>
 <tile id="18">
  <properties>
   <property name="Art" value="p11-06-01.png"/>
   <property name="Kind" value="step"/>
   <property name="Type" value="NavySquareTag"/>
  </properties>
 </tile>
 <tile id="19">
  <properties>
   <property name="Art" value="p9-03.png"/>
   <property name="Kind" value="wood"/>
  </properties>
 </tile>
 <tile id="20">
  <properties>
   <property name="Art" value="p9-10.png"/>
   <property name="Kind" value="ice"/>
  </properties>
 </tile>
 <tile id="21">
  <properties>
   <property name="Art" value="p9-11.png"/>
   <property name="Kind" value="lock"/>
  </properties>
 </tile>
 <tile id="22">
  <properties>
   <property name="Art" value="p9-04.png"/>
   <property name="Kind" value="bubble"/>
  </properties>
 </tile>
 <tile id="23">
  <properties>
   <property name="Art" value="p9-05.png"/>
   <property name="Kind" value="toy1"/>
  </properties>
 </tile>
 <tile id="24">
  <properties>
   <property name="Art" value="p9-06.png"/>
   <property name="Kind" value="toy2"/>
  </properties>
 </tile>
 <tile id="25">
  <properties>
   <property name="Art" value="p9-07.png"/>
   <property name="Kind" value="toy3"/>
  </properties>
 </tile>
 <tile id="26">
  <properties>
   <property name="Art" value="p9-08.png"/>
   <property name="Kind" value="toy4"/>
  </properties>
 </tile>
 <tile id="27">
  <properties>
   <property name="Art" value="p9-09.png"/>
   <property name="Kind" value="nutwall"/>
  </properties>
 </tile>
 <tile id="28">
  <properties>
   <property name="Art" value=""/>
   <property name="Kind" value="nopiece"/>
  </properties>
 </tile>
</tileset>
