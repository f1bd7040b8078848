{{PageHeader Title='Home' Subtitle='Welcome to the Hello World site'}}
<p>Hello, world!</p>
<ul>
<li><a href="{{Link Template='About'}}">About us</a></li>
<li><a href="{{Link Template='NewsItem' Item='1'}}">The first news item</a></li>
<li><a href="{{Link Template='NewsItem' Item='2'}}">The second news item</a></li>
</ul>
{{PageFooter}}
